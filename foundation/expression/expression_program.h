#pragma once
// ExpressionProgram: an evaluator text read once into a postfix program, so
// that a formula evaluated at every time step is not parsed again each time.
//
// Running the program performs the evaluator's operations (ApplyFunction,
// ApplyOperator, assignments to the context's variables) on the same
// operands in the same order, so values, stored variables and error codes
// are those of EvaluateExpression on the same text in the same context,
// bit for bit. Texts the program form does not cover (the control forms
// "return(", "if(", "while(", and any text that fails to read: its error
// then comes from the evaluator at the same call) keep the text and are
// handed to EvaluateExpression at each run.

#include <cstdint>
#include <string>
#include <vector>

namespace kor {

class ExpressionProgram {
 public:
  ExpressionProgram() = default;
  explicit ExpressionProgram(const std::string& text);

  // As EvaluateExpression on a private copy of the text, in the calling
  // thread's current context: 0 or a negative error code (value 0 then).
  int Run(double* value) const;

  // False when the text is evaluated by the evaluator at each run.
  bool IsCompiled() const { return compiled_; }

  // Whether a run may read the variable named by the byte name: true for
  // any name when the text is not compiled.
  bool MayRead(char name) const;

 private:
  enum class Op : uint8_t { kConstant, kLoad, kStore, kFunction, kOperator, kDiscard };
  struct Instruction {
    Op op;
    int32_t code;     // function code, operator character or variable byte
    double constant;  // kConstant
  };
  class Compiler;

  std::string text_;  // without blanks, as the evaluator reads it
  std::vector<Instruction> program_;
  bool compiled_ = false;
};

}  // namespace kor
