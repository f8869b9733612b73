#pragma once
// The calculation-object test helpers for the document's tests: the
// document uses the process-wide services (run result, flags, console), so
// its tests put them back before and after.

#include "foundation/services/solver_services.h"
#include "solver/core/calculation/tests/calculation_test_support.h"

namespace kor::app::testing {

using kor::core::testing::ReadAll;
using kor::core::testing::StoppingHost;

class CalculationFolderTest : public kor::core::testing::CalculationFolderTest {
 protected:
  void SetUp() override {
    kor::ResetServicesForTest();
    kor::core::testing::CalculationFolderTest::SetUp();
  }
  void TearDown() override { kor::ResetServicesForTest(); }
};

}  // namespace kor::app::testing
