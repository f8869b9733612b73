#pragma once
// The expression evaluator: numbers, one-letter variables, "=+-*/^",
// fifteen functions, parentheses, ";" statement lists, braces and the control
// forms "return(", "if(", "while(". It works on the caller's text itself
// (stretches of start and length), with no token list and no syntax tree.
//
// Each thread evaluates in its current context: the one it bound with
// BeginExpressionContext, or else the process-wide global context. The angle
// mode (factor from the texts' angle unit to radians) belongs to the context,
// so two calculations never see each other's variables or angle mode.

#include <cstdint>

namespace kor {

struct ExpressionContext {
  double variables[256] = {};  // indexed by the unsigned byte of the name
  int32_t errorCode = 0;
  double returnValue = 0.0;
  // Factor from the angle unit of texts to radians: pi/180 (degrees) until
  // SetTrigInRadians(1) makes it 1.
  double trigAngleFactor = 0.017453292519943295;
  int depth = 0;  // nesting of the running evaluation (guards the stack)
};

// Removes blanks, TABs, CR and LF from text in place for good, evaluates it in
// the current context and stores the value. Returns 0 or a negative error
// code; whenever the code is not 0 the stored value is 0. The text must be
// writable and private to the caller: it is written into briefly.
int EvaluateExpression(char* text, double* value);

// Text of the current context's error code ("all right" for 0).
const char* GetExpressionErrorText();
// Text of any code.
const char* ExpressionErrorText(int code);

// Sets the variable named by the first character of name (len is not used).
void SetExpressionVariable(const char* name, int len, double value);
double GetVariable(const char* name);

// Binds record to the calling thread. The record starts as a copy of parent
// (variables and angle mode), or of the global context when parent is null,
// with error code and return value 0. The record stays the caller's and must
// outlive the binding.
void BeginExpressionContext(ExpressionContext* record, const ExpressionContext* parent = nullptr);
// The calling thread uses the global context again; nothing is copied back.
void EndExpressionContext();
// The calling thread's bound context, or null.
ExpressionContext* GetExpressionContext();
// The context the calling thread evaluates in now (bound or global).
ExpressionContext* CurrentExpressionContext();

// Sets the current context's angle factor to 1 (flag != 0) or pi/180 and
// returns it.
double SetTrigInRadians(int flag);

int GetExpressionError();
void SetExpressionError(int code);
double GetReturnValue();
void SetReturnValue(double value);

// Binds a context for the lifetime of the object (copy of parent or global).
class ScopedExpressionContext {
 public:
  explicit ScopedExpressionContext(const ExpressionContext* parent = nullptr);
  ~ScopedExpressionContext();
  ScopedExpressionContext(const ScopedExpressionContext&) = delete;
  ScopedExpressionContext& operator=(const ScopedExpressionContext&) = delete;
  ExpressionContext& context() { return context_; }

 private:
  ExpressionContext context_;
  ExpressionContext* previous_;
};

}  // namespace kor
