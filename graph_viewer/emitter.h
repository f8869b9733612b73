#pragma once
// cIzl: one emitter of an array: position, amplitude, phase, the sector of
// angles it radiates into and its element factor, a text in the variable f.

#include <string>

namespace kor {

class cIzl {
 public:
  cIzl() = default;
  virtual ~cIzl() = default;
  cIzl(const cIzl&) = default;
  cIzl& operator=(const cIzl&) = default;

  double GetAmplitude() const { return amplitude_; }
  double GetPhase() const { return phase_; }  // radians
  double GetFiMax() const { return fiMax_; }  // radians
  double GetFiMin() const { return fiMin_; }  // radians
  double GetX() const { return x_; }          // metres
  double GetY() const { return y_; }          // metres
  void SetAmplitude(double value) { amplitude_ = value; }
  void SetPhase(double value) { phase_ = value; }
  void SetFiMax(double value) { fiMax_ = value; }
  void SetFiMin(double value) { fiMin_ = value; }
  void SetX(double value) { x_ = value; }
  void SetY(double value) { y_ = value; }

  const std::string& GetElementExpression() const { return elementExpression_; }
  // Stores the text and its kind. The kind is chosen by exact comparison, end
  // of text included: "sin(f) " is an evaluated expression.
  void SetElementExpression(const std::string& text);
  void SetElementExpressionText(const char* text) { SetElementExpression(text ? text : ""); }

  // Whether phi (radians) lies in the sector running from FiMin with growing
  // angle to FiMax (it may cross 0). An emitter without element expression
  // radiates everywhere.
  bool IsInSector(double phi) const;
  // The element factor at phi: 1 without expression, tiny outside the sector,
  // sin or cos for those two texts, else the evaluated text with f = phi
  // passed with 6 significant digits (0 when evaluation fails). Evaluates in
  // the calling thread's expression context.
  double GetElementValue(double phi) const;
  // Amplitude times the element factor; exactly 0 for an amplitude below the
  // smallest normal float.
  double GetWeightedElementValue(double phi) const;

 private:
  enum Kind { kEvaluated = -1, kConstant = 0, kSine = 1, kCosine = 2 };

  double fiMax_ = 0.0;
  double fiMin_ = 6.283185307178;
  std::string elementExpression_;
  int kind_ = kConstant;
  double amplitude_ = 0.0;
  double phase_ = 0.0;
  double x_ = 0.0;
  double y_ = 0.0;
};

}  // namespace kor
