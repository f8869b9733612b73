#include "foundation/expression/expression_evaluator.h"

#include <climits>
#include <cstring>

#include "foundation/expression/expression_evaluator_arithmetic.h"
#include "foundation/expression/expression_evaluator_codes.h"
#include "foundation/expression/expression_evaluator_grammar.h"

namespace kor {

namespace {

using namespace expression_codes;

constexpr int kWhileIterationLimit = 10000000;

struct NamedForm {
  const char* name;
  int length;
};

constexpr NamedForm kReturnForm = {"return(", 7};
constexpr NamedForm kIfForm = {"if(", 3};
constexpr NamedForm kWhileForm = {"while(", 6};

bool StartsWith(const char* stretch, int length, const NamedForm& form) {
  return form.name != nullptr && length >= form.length &&
         std::memcmp(stretch, form.name, static_cast<size_t>(form.length)) == 0;
}

bool IsOperatorCode(int code) {
  return code > 0 && code < 128 && IsOperatorChar(static_cast<char>(code));
}

// Removes every blank, TAB, CR and LF in place; keeps the terminating NUL.
int RemoveExpressionBlanks(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != ' ' && *in != '\t' && *in != '\r' && *in != '\n') *out++ = *in;
  }
  *out = '\0';
  return 0;
}

// One evaluation of one text in one context. Every sub-expression is a
// stretch (start, length) of the text; every step returns 0 at once while the
// context holds an error code, so the first error of a text stands.
class Evaluation {
 public:
  Evaluation(const char* text, ExpressionContext& context) : text_(text), context_(context) {}

  double EvaluateText();

 private:
  bool Failed() const { return context_.errorCode != 0; }
  double Fail(int code) {
    context_.errorCode = code;
    return 0.0;
  }

  double EvaluateStatements(int start, int length);
  double EvaluateControl(int start, int length);
  double EvaluateLoop(int condition_start, int condition_length, int body_start, int body_length);
  int FindConditionEnd(int start, int length) const;
  double EvaluateTerm(int start, int length);
  double ApplyOperation(int code, int left_start, int left_length, int right_start,
                        int right_length);

  const char* text_;
  ExpressionContext& context_;
};

double Evaluation::EvaluateText() {
  context_.errorCode = 0;
  context_.depth = 0;
  const size_t length = std::strlen(text_);
  if (length > static_cast<size_t>(INT_MAX)) return Fail(kOverflow);
  const double value = EvaluateStatements(0, static_cast<int>(length));
  if (context_.errorCode == kReturnExecuted) {
    context_.errorCode = 0;
    return context_.returnValue;
  }
  return Failed() ? 0.0 : value;
}

// A list's value is the value of its last statement. The statements after
// the first ";" are taken in a loop rather than by recursion, so a long list
// costs no stack; braces around the whole stretch are stripped the same way.
double Evaluation::EvaluateStatements(int start, int length) {
  if (Failed()) return 0.0;
  const ExpressionDepthGuard guard(context_.depth);
  if (guard.TooDeep()) return Fail(kOverflow);
  for (;;) {
    if (StripToStatement(text_, &start, &length)) return 0.0;

    bool unbalanced = false;
    const int separator = FindStatementSeparator(text_ + start, length, &unbalanced);
    if (separator >= 0) {
      const double value = EvaluateStatements(start, separator);
      if (Failed()) return 0.0;
      if (separator == length - 1) return value;
      start += separator + 1;
      length -= separator + 1;
      continue;
    }
    if (unbalanced) return Fail(kAbnormalBracket);

    const double value = EvaluateTerm(start, length);
    if (context_.errorCode != kAbnormalFunction) return Failed() ? 0.0 : value;

    // No term: try the control forms. Any failure of a control form reads
    // as "abnormal function", except a too deep nesting, which keeps its own
    // code so that the user learns what went wrong.
    context_.errorCode = 0;
    const double form_value = EvaluateControl(start, length);
    if (context_.errorCode == 0 || context_.errorCode == kReturnExecuted) return form_value;
    if (context_.errorCode != kOverflow) context_.errorCode = kAbnormalFunction;
    return 0.0;
  }
}

double Evaluation::EvaluateControl(int start, int length) {
  if (Failed()) return 0.0;
  const ExpressionDepthGuard guard(context_.depth);
  if (guard.TooDeep()) return Fail(kOverflow);
  const char* stretch = text_ + start;

  if (StartsWith(stretch, length, kReturnForm)) {
    // Everything up to the last character, which is taken for the ")".
    const int inner_length = length - kReturnForm.length - 1;
    if (inner_length < 0) return Fail(kAbnormalBracket);
    const double value = EvaluateStatements(start + kReturnForm.length, inner_length);
    if (Failed()) return 0.0;
    context_.errorCode = kReturnExecuted;
    context_.returnValue = value;
    return value;
  }

  const bool is_if = StartsWith(stretch, length, kIfForm);
  const bool is_while = !is_if && StartsWith(stretch, length, kWhileForm);
  if (!is_if && !is_while) return Fail(kAbnormalFunction);

  const int keyword_length = is_if ? kIfForm.length : kWhileForm.length;
  const int condition_start = start + keyword_length;
  const int rest_length = length - keyword_length;
  const int condition_length = FindConditionEnd(condition_start, rest_length);
  // A condition without its ")" would put the body beyond the text.
  if (condition_length >= rest_length) return Fail(kAbnormalBracket);
  const int body_start = condition_start + condition_length + 1;
  const int body_length = rest_length - condition_length - 1;

  if (is_while) return EvaluateLoop(condition_start, condition_length, body_start, body_length);

  const double condition = EvaluateStatements(condition_start, condition_length);
  if (Failed()) return 0.0;
  if (condition < 0.0) return condition;
  return EvaluateStatements(body_start, body_length);
}

double Evaluation::EvaluateLoop(int condition_start, int condition_length, int body_start,
                                int body_length) {
  double condition = EvaluateStatements(condition_start, condition_length);
  if (Failed()) return 0.0;
  int iterations = 0;
  while (!(condition < 0.0)) {
    if (++iterations > kWhileIterationLimit) return Fail(kAbnormalExpression);
    EvaluateStatements(body_start, body_length);
    if (Failed()) return 0.0;
    condition = EvaluateStatements(condition_start, condition_length);
    if (Failed()) return 0.0;
  }
  return condition;
}

// Length of a control form's condition: the position of the ")" that closes
// it, or the whole length when there is none.
int Evaluation::FindConditionEnd(int start, int length) const {
  int level = 0;
  int braces = 0;
  for (int i = 0; i < length; ++i) {
    const char ch = text_[start + i];
    if (ch == '(') {
      ++level;
    } else if (ch == '{') {
      ++braces;
    } else if (ch == '}') {
      --braces;
    } else if (ch == ')') {
      if (level <= 0 && braces == 0) return i;
      --level;
    }
  }
  return length;
}

double Evaluation::EvaluateTerm(int start, int length) {
  if (Failed()) return 0.0;
  const ExpressionDepthGuard guard(context_.depth);
  if (guard.TooDeep()) return Fail(kOverflow);
  const char* stretch = text_ + start;

  if (IsNotNumber(stretch, length) == 0) {
    double number = 0.0;
    return ReadNumber(stretch, length, &number) ? number : Fail(kFloatOverflow);
  }
  if (length <= 0) return Fail(kAbnormalExpression);
  if (CheckVariableName(stretch, length) == 0) {
    return context_.variables[static_cast<unsigned char>(stretch[0])];
  }

  bool unbalanced = false;
  const int split = FindOperatorSplit(stretch, length, &unbalanced);
  if (unbalanced) return Fail(kAbnormalBracket);
  if (split >= 0) {
    return ApplyOperation(static_cast<unsigned char>(stretch[split]), start, split,
                          start + split + 1, length - split - 1);
  }

  if (stretch[0] == '(' && stretch[length - 1] == ')') return EvaluateTerm(start + 1, length - 2);

  int name_length = 0;
  const int code = FunctionAt(stretch, length, &name_length);
  if (code >= 0) {
    // The argument keeps the name's "(": sin(x) evaluates (x).
    const int argument_offset = name_length - 1;
    return ApplyOperation(code, start + argument_offset, length - argument_offset, 0, 0);
  }
  return Fail(kAbnormalFunction);
}

// Codes 0..14 are functions of the left stretch (the right one is unused);
// otherwise the code is the operator's character. An empty left operand is
// 0, an empty right operand is an error.
double Evaluation::ApplyOperation(int code, int left_start, int left_length, int right_start,
                                  int right_length) {
  if (Failed()) return 0.0;
  const ExpressionDepthGuard guard(context_.depth);
  if (guard.TooDeep()) return Fail(kOverflow);

  const double left = left_length > 0 ? EvaluateTerm(left_start, left_length) : 0.0;
  if (Failed()) return 0.0;
  if (code >= 0 && code < kFunctionCount) {
    return ApplyFunction(code, left, context_.trigAngleFactor, &context_.errorCode);
  }
  if (!IsOperatorCode(code)) return Fail(-code);

  if (right_length <= 0) return Fail(kAbnormalExpression);
  const double right = EvaluateTerm(right_start, right_length);
  if (Failed()) return 0.0;

  if (code == '=') {
    const char* name = text_ + left_start;
    if (CheckVariableName(name, left_length) != 0) return Fail(kBadAssignment);
    context_.variables[static_cast<unsigned char>(name[0])] = right;
    return right;
  }
  return ApplyOperator(static_cast<char>(code), left, right, &context_.errorCode);
}

}  // namespace

int EvaluateExpression(char* text, double* value) {
  ExpressionContext& context = *CurrentExpressionContext();
  double result = 0.0;
  if (text == nullptr) {
    context.errorCode = 0;
  } else {
    RemoveExpressionBlanks(text);
    result = Evaluation(text, context).EvaluateText();
  }
  if (context.errorCode != 0) result = 0.0;
  if (value != nullptr) *value = result;
  return context.errorCode;
}

}  // namespace kor
