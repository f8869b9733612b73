/*
 * Compiles an evaluator text into a postfix instruction list and runs it on a value stack in the
 * current context. The Compiler walks the stretches with the grammar helpers in the same recursion
 * and depth counting as the evaluator. The constructor strips blanks and compiles; on any failure
 * it clears the program. Run then hands a copy of the stripped text to EvaluateExpression instead.
 * MayRead answers from the kLoad instructions.
 */
#include "foundation/expression/expression_program.h"

#include <climits>
#include <cstring>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/expression/expression_evaluator_arithmetic.h"
#include "foundation/expression/expression_evaluator_grammar.h"

namespace kor {

// Walks the text exactly as the evaluator does (statements, terms,
// operations, in the same frames) and emits each operation where the
// evaluator would perform it. Any failure, including a nesting deeper than
// the evaluator allows, means "leave it to the evaluator".
class ExpressionProgram::Compiler {
 public:
  Compiler(const std::string& text, std::vector<Instruction>& program)
      : text_(text.c_str()), program_(program) {}

  // A tail after ";" is handled by the loop, not by recursion, so long lists cost no depth.
  // Example "x=5;y=x*2;y+1" compiles "x=5", then Discard, then continues with "y=x*2;y+1". Only
  // the last statement's value stays on the stack.
  bool Statements(int start, int length) {
    const ExpressionDepthGuard frame(depth_);
    if (frame.TooDeep()) return false;
    for (;;) {
      if (StripToStatement(text_, &start, &length)) return Emit(Op::kConstant, 0, 0.0);
      bool unbalanced = false;
      const int separator = FindStatementSeparator(text_ + start, length, &unbalanced);
      if (separator < 0) return !unbalanced && Term(start, length);
      if (!Statements(start, separator)) return false;
      // A trailing ";" ends the list with the head's value: "x=2;" yields 2.
      if (separator == length - 1) return true;
      Emit(Op::kDiscard, 0, 0.0);
      start += separator + 1;
      length -= separator + 1;
    }
  }

 private:
  bool Emit(Op op, int32_t code, double constant) {
    program_.push_back(Instruction{op, code, constant});
    return true;
  }

  // Tried in this order: number, one-letter variable, operator split, enclosing brackets, function
  // call. Any other stretch fails, and so does control text such as "if(", which no function name
  // matches.
  bool Term(int start, int length) {
    const ExpressionDepthGuard frame(depth_);
    if (frame.TooDeep()) return false;
    const char* stretch = text_ + start;
    if (IsNotNumber(stretch, length) == 0) {
      double number = 0.0;
      return ReadNumber(stretch, length, &number) && Emit(Op::kConstant, 0, number);
    }
    if (length <= 0) return false;
    if (CheckVariableName(stretch, length) == 0)
      return Emit(Op::kLoad, static_cast<unsigned char>(stretch[0]), 0.0);
    bool unbalanced = false;
    const int split = FindOperatorSplit(stretch, length, &unbalanced);
    // Unbalanced brackets are left to the evaluator, so it can report its own error code.
    if (unbalanced) return false;
    if (split >= 0)
      return Operation(static_cast<unsigned char>(stretch[split]), start, split, start + split + 1,
                       length - split - 1);
    if (stretch[0] == '(' && stretch[length - 1] == ')') return Term(start + 1, length - 2);
    int nameLength = 0;
    const int code = FunctionAt(stretch, length, &nameLength);
    if (code < 0) return false;
    // The argument keeps the name's "(": sin(x) evaluates (x).
    const int argumentOffset = nameLength - 1;
    return Operation(code, start + argumentOffset, length - argumentOffset, 0, 0);
  }

  // The left operand is emitted first. An empty left side gives constant 0, so "*5" is 0*5.
  // Operator codes are characters above 14, so the range test separates functions from operators.
  bool Operation(int code, int leftStart, int leftLength, int rightStart, int rightLength) {
    const ExpressionDepthGuard frame(depth_);
    if (frame.TooDeep()) return false;
    if (leftLength > 0 ? !Term(leftStart, leftLength) : !Emit(Op::kConstant, 0, 0.0)) return false;
    if (code >= 0 && code < kFunctionCount) return Emit(Op::kFunction, code, 0.0);
    if (rightLength <= 0 || !Term(rightStart, rightLength)) return false;
    // "x=y=3" splits at the rightmost "=", and its left side "x=y" is no variable, so compiling
    // fails.
    if (code == '=') {
      // The left operand was read (a variable has no side effect) and is
      // dropped; the value assigned stays on the stack.
      if (CheckVariableName(text_ + leftStart, leftLength) != 0) return false;
      return Emit(Op::kStore, static_cast<unsigned char>(text_[leftStart]), 0.0);
    }
    return Emit(Op::kOperator, code, 0.0);
  }

  const char* text_;
  std::vector<Instruction>& program_;
  int depth_ = 0;
};

ExpressionProgram::ExpressionProgram(const std::string& text) {
  for (char ch : text)
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') text_ += ch;
  if (text_.find('\0') != std::string::npos || text_.size() > static_cast<size_t>(INT_MAX)) return;
  Compiler compiler(text_, program_);
  compiled_ = compiler.Statements(0, static_cast<int>(text_.size()));
  if (!compiled_) program_.clear();
}

// An assignment also counts as a read, because Operation loads the target's old value as the left
// operand.
bool ExpressionProgram::MayRead(char name) const {
  if (!compiled_) return true;
  for (const Instruction& in : program_)
    if (in.op == Op::kLoad && in.code == static_cast<unsigned char>(name)) return true;
  return false;
}

int ExpressionProgram::Run(double* value) const {
  if (!compiled_) {
    std::vector<char> copy(text_.begin(), text_.end());
    copy.push_back('\0');
    return EvaluateExpression(copy.data(), value);
  }
  ExpressionContext& context = *CurrentExpressionContext();
  context.errorCode = 0;
  context.depth = 0;
  // Operands waiting for their operation; never more than instructions.
  constexpr size_t kSmallProgram = 32;
  // Each instruction pushes at most one value, so the program's length bounds the stack. Up to 32
  // values stay in this array; longer programs use the heap.
  double small[kSmallProgram];
  std::vector<double> large;
  double* top = small;  // next free slot
  if (program_.size() > kSmallProgram) {
    large.resize(program_.size());
    top = large.data();
  }
  for (const Instruction& in : program_) {
    switch (in.op) {
      case Op::kConstant:
        *top++ = in.constant;
        break;
      case Op::kLoad:
        *top++ = context.variables[in.code];
        break;
      case Op::kStore:
        // Stack: left operand (the variable's old value), value assigned.
        top[-2] = top[-1];
        --top;
        context.variables[in.code] = top[-1];
        break;
      case Op::kFunction:
        top[-1] = ApplyFunction(in.code, top[-1], context.trigAngleFactor, &context.errorCode);
        break;
      case Op::kOperator:
        top[-2] = ApplyOperator(static_cast<char>(in.code), top[-2], top[-1], &context.errorCode);
        --top;
        break;
      case Op::kDiscard:
        --top;
        break;
    }
    // Operations after the first error are skipped; stores already done stay in the context.
    if (context.errorCode != 0) break;
  }
  const double result = context.errorCode != 0 ? 0.0 : top[-1];
  if (value != nullptr) *value = result;
  return context.errorCode;
}

}  // namespace kor
