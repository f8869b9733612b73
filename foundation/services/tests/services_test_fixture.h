#pragma once
// Every services test starts from the start values of the process-wide state,
// whether the tests run in one process or one process each.

#include <gtest/gtest.h>

#include "foundation/services/solver_services.h"

using namespace kor;

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetServicesForTest(); }
  void TearDown() override { ResetServicesForTest(); }
};
