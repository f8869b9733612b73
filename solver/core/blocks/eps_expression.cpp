// Medium texts: variables, evaluation, classification, fill settings.

#include "solver/core/blocks/eps_expression.h"

#include <sched.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <thread>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/indan_param.h"
#include "solver/core/blocks/block_shape.h"

namespace kor::core {

EpsVariables MakeEpsVariables(double dx, double dy, const CKorVXH_IndanParam& params) {
  EpsVariables v;
  // Dividing by the unit factor turns metres into task units. For example, a factor of 0.001 turns
  // an offset of 0.002 m into x = 2.
  v.x = dx / params.GetLongUnitFactor();
  v.y = dy / params.GetLongUnitFactor();
  v.r = std::sqrt(v.x * v.x + v.y * v.y);
  // f is the NormalizedAtan2 angle of the scaled offset, divided by the angle unit factor.
  v.f = NormalizedAtan2(v.y, v.x) / params.GetAngleUnitFactor();
  return v;
}

int EvalEpsAt(const std::string& text, const EpsVariables& at, std::string& buffer, double& value) {
  buffer.assign(text);
  SetExpressionVariable("x", 1, at.x);
  SetExpressionVariable("y", 1, at.y);
  SetExpressionVariable("r", 1, at.r);
  SetExpressionVariable("f", 1, at.f);
  value = 0.0;
  const int code = EvaluateExpression(buffer.data(), &value);
  // The evaluator strips blanks in place and ends the text early with a terminator. Without this
  // resize, the std::string would keep its old length and a stale tail.
  buffer.resize(std::strlen(buffer.c_str()));
  // Every nonzero evaluator code becomes -1, so callers cannot tell one error from another.
  return code == 0 ? 0 : -1;
}

// readsR_ and readsF_ are computed once from program_, which is declared before them and so is
// already built. EvalAt can then skip sqrt and atan2 when the text never reads r or f.
EpsProgram::EpsProgram(const std::string& text, const CKorVXH_IndanParam& params)
    : program_(text),
      longUnitFactor_(params.GetLongUnitFactor()),
      angleUnitFactor_(params.GetAngleUnitFactor()),
      readsR_(program_.MayRead('r')),
      readsF_(program_.MayRead('f')) {}

// The arithmetic of MakeEpsVariables, with r and f left out when unread.
int EpsProgram::EvalAt(double dx, double dy, double& value) const {
  ExpressionContext& context = *CurrentExpressionContext();
  const double x = dx / longUnitFactor_;
  const double y = dy / longUnitFactor_;
  context.variables['x'] = x;
  context.variables['y'] = y;
  // An unread r or f keeps whatever value the context held before. This is why the context has to
  // be private to the fill.
  if (readsR_) context.variables['r'] = std::sqrt(x * x + y * y);
  if (readsF_) context.variables['f'] = NormalizedAtan2(y, x) / angleUnitFactor_;
  value = 0.0;
  return program_.Run(&value) == 0 ? 0 : -1;
}

int ClassifyEpsExpression(const std::string& text) {
  // Checked first: a text with any '=' is treated as assignments, whatever variables it names.
  if (text.find('=') != std::string::npos) return kEpsAssignments;
  // Names holding x, y, r or f go first, longer ones before those they contain.
  static const char* const kNames[] = {"return(", "while(", "log10(", "sqrt(", "sinh(", "cosh(",
                                       "tanh(",   "asin(",  "acos(",  "atan(", "abs(",  "exp(",
                                       "log(",    "sin(",   "cos(",   "tan(",  "if("};
  // Each function name is replaced by one blank, so its letters are not taken for variables. For
  // example, "sqrt(2)" becomes " 2)", which is constant, while "sin(x)" becomes " x)", which is
  // positional.
  std::string copy = text;
  for (const char* name : kNames) {
    const std::string_view word(name);
    std::string rest;
    rest.reserve(copy.size());
    size_t from = 0;
    for (size_t at = copy.find(word); at != std::string::npos; at = copy.find(word, from)) {
      rest.append(copy, from, at - from);
      rest.push_back(' ');
      from = at + word.size();
    }
    rest.append(copy, from, std::string::npos);
    copy.swap(rest);
  }
  // Any remaining x, y, r or f counts, even inside another identifier.
  return copy.find_first_of("xyrf") != std::string::npos ? kEpsPositional : kEpsConstant;
}

// When requested <= 0, the count comes from the processors. For example, 16 processors give 16 -
// 23/8 = 14, and 1 processor gives 1. A zero processor count becomes 1, and any value above 64 is
// capped at 64.
int EpsThreadCountFor(int requested, int processors) {
  int n = requested;
  if (n <= 0) {
    n = processors;
    if (n >= 2) n -= (n + 7) / 8;
  }
  if (n <= 0) n = 1;
  if (n > 64) n = 64;
  return n;
}

int EpsThreadCount(int requested) {
  int processors = 0;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) processors = CPU_COUNT(&set);
  // hardware_concurrency is used only when the affinity count is not available; if it returns 0,
  // EpsThreadCountFor turns that into 1.
  if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  return EpsThreadCountFor(requested, processors);
}

bool EpsFillRunsInline(double samples, double smallThreshold, int threadCount) {
  // The fill runs inline when the lattice has fewer samples than the threshold, or when only one
  // thread would run.
  return smallThreshold > samples || threadCount == 1;
}

}  // namespace kor::core
