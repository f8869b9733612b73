#pragma once
// ExpressionScope: binds a calculation's own expression context to the
// calling thread for one call into the calculation, and restores the
// thread's former binding afterwards. Variables, angle mode and error state
// live on from call to call exactly as in a process with one calculation,
// and two calculations never see each other's.

#include "foundation/expression/expression_evaluator.h"

namespace kor::core {

class ExpressionScope {
 public:
  // own is borrowed and must outlive the scope.
  explicit ExpressionScope(ExpressionContext& own) : previous_(GetExpressionContext()) {
    Bind(&own);
  }
  ~ExpressionScope() {
    if (previous_)
      Bind(previous_);
    else
      EndExpressionContext();
  }
  ExpressionScope(const ExpressionScope&) = delete;
  ExpressionScope& operator=(const ExpressionScope&) = delete;

 private:
  // Binding resets the error state; a context resumed keeps its own.
  static void Bind(ExpressionContext* context) {
    const ExpressionContext kept = *context;
    BeginExpressionContext(context, context);
    context->errorCode = kept.errorCode;
    context->returnValue = kept.returnValue;
    context->depth = kept.depth;
  }

  ExpressionContext* previous_;
};

}  // namespace kor::core
