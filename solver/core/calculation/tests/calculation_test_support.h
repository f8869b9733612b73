#pragma once
// Shared helpers of the calculation-object tests: whole files read back, a
// fresh folder per test and a host that stops the calculation at a status
// text. The calculation talks to its host only, so nothing process-wide is
// set up or put back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "solver/core/calculation/step_calculation.h"
#include "solver/core/host/tests/recording_host.h"

namespace kor::core::testing {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A calculation test with a fresh folder of its own under the scratch folder
// (root_).
class CalculationFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(KOR_TEST_TMP_DIR) /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

// Records the status texts and clears the calculation's running flag (the
// stop request) when a text of status pane 0 or 1 begins with stopAt, once.
class StoppingHost : public RecordingHost {
 public:
  void StatusPane0(const std::string& text) override {
    RecordingHost::StatusPane0(text);
    StopAt(text);
  }
  void StatusPane1(const std::string& text) override {
    RecordingHost::StatusPane1(text);
    StopAt(text);
  }
  StepCalculation* calc = nullptr;
  std::string stopAt;

 private:
  void StopAt(const std::string& text) {
    if (calc && !stopAt.empty() && text.rfind(stopAt, 0) == 0) {
      calc->ClearRunning();
      stopAt.clear();
    }
  }
};

}  // namespace kor::core::testing
