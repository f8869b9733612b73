// A hook written as row parts only: its whole methods are those parts over
// every row, in list order.
#include "solver/core/loop/time_step_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/core/grid/mode_traits.h"
#include "solver/core/loop/node_rows.h"

namespace kor::core {
namespace {

// Three nodes of a 10 x 5 grid listed against the row order (rows 3, 0,
// 1); Excite in two stages, SaveBeforeNodePass with nothing to do,
// UpdateBoundaries in one stage. Logs every part and the positions walked.
class PartsOnly final : public TimeStepHook<XModeTraits> {
 public:
  PartsOnly() { rows_.Build(nodes_.data(), nodes_.size(), 10, 5); }
  unsigned Methods() const override {
    return kHookExcite | kHookSaveBeforeNodePass | kHookUpdateBoundaries;
  }
  bool BeginRows(HookMethod m, const Context&) override {
    log.push_back("begin " + Name(m));
    return m != kHookSaveBeforeNodePass;
  }
  int RowStages(HookMethod m) const override { return m == kHookExcite ? 2 : 1; }
  void Rows(HookMethod m, int stage, const Context&, RowRange rows) override {
    std::string line = Name(m) + " " + std::to_string(stage) + ":";
    rows_.ForEach(rows, [&](size_t i) { line += " " + std::to_string(i); });
    log.push_back(line);
  }
  void EndRows(HookMethod m, const Context&) override { log.push_back("end " + Name(m)); }

  std::vector<std::string> log;

 private:
  static std::string Name(HookMethod m) {
    return m == kHookExcite ? "excite" : m == kHookSaveBeforeNodePass ? "save" : "boundaries";
  }
  std::vector<int64_t> nodes_{31, 2, 14};
  NodeRows rows_;
};

TEST(TimeStepHook, WholeMethodsRunTheRowPartsOverEveryRowInListOrder) {
  PartsOnly hook;
  CKorLibError error;
  TimePhaseContext<XModeTraits> ctx;
  ctx.error = &error;
  hook.Excite(ctx);
  hook.SaveBeforeNodePass(ctx);
  hook.UpdateBoundaries(ctx);
  const std::vector<std::string> expected{
      "begin excite", "excite 0: 0 1 2",  "excite 1: 0 1 2",     "end excite",
      "begin save",   "begin boundaries", "boundaries 0: 0 1 2", "end boundaries"};
  EXPECT_EQ(hook.log, expected);
}

TEST(NodeRows, EveryRowWalksTheListInOrderGroupedOrNot) {
  const std::vector<int64_t> nodes{31, 2, 35, 14};
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    NodeRows rows(nodes.size());
    if (grouped) rows.Build(nodes.data(), nodes.size(), 10, 5);
    std::vector<size_t> got;
    rows.ForEach(kEveryRow, [&](size_t i) { got.push_back(i); });
    EXPECT_EQ(got, (std::vector<size_t>{0, 1, 2, 3}));
    got.clear();
    rows.ForEach(RowRange{3, 4}, [&](size_t i) { got.push_back(i); });
    EXPECT_EQ(got, grouped ? (std::vector<size_t>{0, 2}) : std::vector<size_t>{});
  }
}

}  // namespace
}  // namespace kor::core
