#pragma once
// Shared helpers of the calculation-object tests: whole files read back and
// a host that stops the calculation at a status text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/services/solver_services.h"
#include "solver/core/calculation/step_calculation.h"
#include "solver/core/host/tests/recording_host.h"

namespace kor::app::testing {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A calculation test with a fresh folder of its own under the scratch folder
// (root_) and the services put back before and after.
class CalculationFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kor::ResetServicesForTest();
    root_ = std::filesystem::path(KOR_TEST_TMP_DIR) /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { kor::ResetServicesForTest(); }
  std::filesystem::path root_;
};

// Records the status texts and clears the calculation's running flag (the
// stop request) when a text of status pane 0 or 1 begins with stopAt, once.
class StoppingHost : public kor::core::testing::RecordingHost {
 public:
  void StatusPane0(const std::string& text) override {
    RecordingHost::StatusPane0(text);
    StopAt(text);
  }
  void StatusPane1(const std::string& text) override {
    RecordingHost::StatusPane1(text);
    StopAt(text);
  }
  kor::core::StepCalculation* calc = nullptr;
  std::string stopAt;

 private:
  void StopAt(const std::string& text) {
    if (calc && !stopAt.empty() && text.rfind(stopAt, 0) == 0) {
      calc->ClearRunning();
      stopAt.clear();
    }
  }
};

}  // namespace kor::app::testing
