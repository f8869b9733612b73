#pragma once
// Medium texts of dielectric blocks: evaluation at a node, classification,
// and the settings of the parallel fill read from the environment.
//
// A medium text is an evaluator expression in x, y, r, f: the node's offset
// from the block's link point in the task's LONG_UNIT, its distance and its
// polar angle (NormalizedAtan2) in the task's ANGLE_UNIT.

#include <string>

#include "foundation/expression/expression_program.h"

namespace kor {
class CKorVXH_IndanParam;
}  // namespace kor

namespace kor::core {

struct EpsVariables {
  double x = 0.0, y = 0.0, r = 0.0, f = 0.0;
};

// The four variables of the node at (dx, dy) metres from the link point.
EpsVariables MakeEpsVariables(double dx, double dy, const CKorVXH_IndanParam& params);

// Sets x, y, r, f in the calling thread's evaluation context and evaluates a
// copy of text in buffer (the evaluator strips blanks from buffer in place,
// so buffer then holds the text without blanks). Returns 0, or -1 on an
// evaluator error (the value is then 0); reports nothing.
int EvalEpsAt(const std::string& text, const EpsVariables& at, std::string& buffer, double& value);

// A medium text read once for evaluation at many nodes without text
// handling. EvalAt gives the value and the result of EvalEpsAt on the same
// text and node, bit for bit; it sets only the variables the text may read,
// so the calling thread's context should be private to the fill.
class EpsProgram {
 public:
  EpsProgram(const std::string& text, const CKorVXH_IndanParam& params);
  int EvalAt(double dx, double dy, double& value) const;

 private:
  ExpressionProgram program_;
  double longUnitFactor_;
  double angleUnitFactor_;
  bool readsR_, readsF_;
};

enum EpsExpressionKind : int {
  kEpsConstant = 0,     // evaluated once per block
  kEpsPositional = 1,   // evaluated per node; may run on worker threads
  kEpsAssignments = 2,  // holds "=": node by node on the calculation thread
};
int ClassifyEpsExpression(const std::string& text);

// The worker threads of the fill: the settings' count when above 0, else
// from the processors this process may run on (p, less (p+7)/8 when
// p >= 2); kept within 1 .. 64.
int EpsThreadCount(int requested);
// Whether a lattice of rows*columns samples is filled on the calling thread.
bool EpsFillRunsInline(double samples, double smallThreshold, int threadCount);
// The thread-count rule for a given request (0: automatic) and processor
// count.
int EpsThreadCountFor(int requested, int processors);

}  // namespace kor::core
