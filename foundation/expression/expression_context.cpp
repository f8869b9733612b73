#include <cstring>
#include <numbers>

#include "foundation/expression/expression_evaluator.h"

namespace kor {

namespace {

// The context of every thread that has bound none: the viewers, the
// user-interface thread and the solvers' reading of task files. No lock:
// callers that share it must not evaluate at the same time.
ExpressionContext GlobalExpressionContext;

// The calling thread's own context, or null for the global one.
thread_local ExpressionContext* ExpressionContextTls = nullptr;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

}  // namespace

ExpressionContext* CurrentExpressionContext() {
  return ExpressionContextTls != nullptr ? ExpressionContextTls : &GlobalExpressionContext;
}

ExpressionContext* GetExpressionContext() {
  return ExpressionContextTls;
}

void BeginExpressionContext(ExpressionContext* record, const ExpressionContext* parent) {
  if (record == nullptr) {
    ExpressionContextTls = nullptr;
    return;
  }
  const ExpressionContext& source = parent != nullptr ? *parent : GlobalExpressionContext;
  if (record != &source) {
    std::memcpy(record->variables, source.variables, sizeof record->variables);
    record->trigAngleFactor = source.trigAngleFactor;
  }
  record->errorCode = 0;
  record->returnValue = 0.0;
  record->depth = 0;
  ExpressionContextTls = record;
}

void EndExpressionContext() {
  ExpressionContextTls = nullptr;
}

void SetExpressionVariable(const char* name, int /*len*/, double value) {
  if (name == nullptr) return;
  CurrentExpressionContext()->variables[static_cast<unsigned char>(name[0])] = value;
}

double GetVariable(const char* name) {
  if (name == nullptr) return 0.0;
  return CurrentExpressionContext()->variables[static_cast<unsigned char>(name[0])];
}

double SetTrigInRadians(int flag) {
  ExpressionContext* context = CurrentExpressionContext();
  context->trigAngleFactor = flag != 0 ? 1.0 : kRadiansPerDegree;
  return context->trigAngleFactor;
}

int GetExpressionError() {
  return CurrentExpressionContext()->errorCode;
}

void SetExpressionError(int code) {
  CurrentExpressionContext()->errorCode = code;
}

double GetReturnValue() {
  return CurrentExpressionContext()->returnValue;
}

void SetReturnValue(double value) {
  CurrentExpressionContext()->returnValue = value;
}

ScopedExpressionContext::ScopedExpressionContext(const ExpressionContext* parent)
    : previous_(ExpressionContextTls) {
  BeginExpressionContext(&context_, parent);
}

// Restores the binding that was in force before, so scopes nest.
ScopedExpressionContext::~ScopedExpressionContext() {
  ExpressionContextTls = previous_;
}

}  // namespace kor
