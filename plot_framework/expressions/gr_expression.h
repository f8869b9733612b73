#pragma once
// CKORGrExpression: a graph over several data files, written in a list as
// "{...}" with each file in square brackets, e.g. {[a.s]-[b.s]}. The object
// splits the text into the bracketed file names and the pieces between them,
// holds the points of each file (the document loads them in), and evaluates
// the expression at one point: each file's value, turned into the plotted
// quantity, is written into the text, which the expression evaluator then
// computes. The variable f holds the point's X value.
//
// Evaluation uses the calling thread's current evaluation context.

#include <string>
#include <vector>

#include "plot_framework/expressions/complex_value.h"

namespace kor {

class CKORGrExpression {
 public:
  // Stores the text as written in the list, braces included.
  explicit CKORGrExpression(std::string text);

  // Splits the text. Returns an empty text on success, else
  // "Bad_Nvar_or_Bad_Bracket[]" or "memory_allocation_error"; the object is
  // then empty and evaluates to 0.
  std::string Parse();

  const std::string& GetText() const { return text_; }
  int GetFileCount() const { return static_cast<int>(items_.size()); }
  // The pieces around the files: n + 1 of them after a successful parse.
  const std::vector<std::string>& GetPieces() const { return pieces_; }
  // Name of file i as written between its brackets; null outside 0..n-1.
  const std::string* GetFileName(int i) const;
  // Points of file i (0 outside 0..n-1).
  int GetPointCount(int i) const;
  // X and Y arrays of file i; null outside 0..n-1.
  const std::vector<double>* GetXArray(int i) const;
  const std::vector<ComplexValue>* GetYArray(int i) const;
  // Fills file i. False when i is outside 0..n-1 or the arrays differ in length.
  bool SetItemPoints(int i, std::vector<double> x, std::vector<ComplexValue> y);

  // The text built for a point fits the evaluator whatever the files'
  // values: the pieces and the longest text of a value for each file fit
  // its buffer (else the text would be cut at some points), and the text
  // does not nest deeper than it allows (else no point has a value; tried
  // with 1 for every file). Uses the calling thread's evaluation context.
  bool FitsEvaluator() const;

  // 1 when every file has the points and X values of file 0 (relative
  // difference at most 1e-15), else 0; 1 with fewer than two files.
  int HasEqualXArrays() const;

  // The quantity each file's value is turned into before it enters the text.
  // The wrapped phases take each file's argument in (-2pi, 0] as it is; the
  // others follow it along the points (UnwrappedPhase).
  enum class Kind {
    kVswr,
    kLossDb,
    kPhaseDeg,
    kPhaseRad,
    kModulus,
    kPhaseDegWrapped,
    kPhaseRadWrapped
  };

  // Sets the variable f to the X value of point j (file 0); returns that value.
  double EvaluateX(int j);
  // The expression's value at point j, or 0 when j is outside file 0's points
  // or the evaluator reports an error.
  double Evaluate(Kind kind, int j);
  double EvaluateVswr(int j) { return Evaluate(Kind::kVswr, j); }
  double EvaluateLossDb(int j) { return Evaluate(Kind::kLossDb, j); }
  double EvaluatePhaseDeg(int j) { return Evaluate(Kind::kPhaseDeg, j); }
  double EvaluatePhaseRad(int j) { return Evaluate(Kind::kPhaseRad, j); }
  double EvaluateModulus(int j) { return Evaluate(Kind::kModulus, j); }
  double EvaluatePhaseDegWrapped(int j) { return Evaluate(Kind::kPhaseDegWrapped, j); }
  double EvaluatePhaseRadWrapped(int j) { return Evaluate(Kind::kPhaseRadWrapped, j); }

  // Argument of file i's value at point j in (-2pi, 0]; 0 outside the points.
  double WrappedPhase(int i, int j);

  // Continuous phase of file i at point j, radians. The phase is taken to
  // fall along the points: every rise of the argument from one point to the
  // next counts as one more turn (2pi = 6.283185307178). 0 outside the points.
  double UnwrappedPhase(int i, int j);

 private:
  struct Item {
    std::string fileName;
    std::vector<double> x;
    std::vector<ComplexValue> y;
    std::vector<double> unwrapped;  // filled on the first phase request
  };

  static int CountBrackets(const std::string& text);
  void Split();
  void FreeParts();
  bool HasPoint(int i, int j) const;
  double FileValue(Kind kind, int i, int j);

  std::string text_;
  std::vector<std::string> pieces_;
  std::vector<Item> items_;
};

}  // namespace kor
