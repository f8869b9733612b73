#pragma once
// Shared set-up of the step-record tests: a private evaluation context per
// test (so that angle modes and variables of other tests never leak in), a
// parameter record and an error holder.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/indan_param.h"

using namespace kor;

class StepRecordsTest : public ::testing::Test {
 protected:
  StepRecordsTest() {
    SetExpressionVariable("t", 1, 0.0);
    SetExpressionVariable("f", 1, 0.0);
  }

  // Feeds lines of one step's "#PARM" section (the seen mask is cleared
  // first) and validates it when validate is set.
  void Parm(std::initializer_list<const char*> lines, bool validate = false) {
    param_.ClearSeenMask();
    for (const char* line : lines) param_.ParseLine(line, error_);
    if (validate) param_.Validate(error_);
  }

  // The usual valid box in mm: X 0..10, Y 0..5, DELTA 1, 10 GHz, TIME 0..1 ns.
  void ValidMillimetreStep() {
    Parm({"TIME_UNIT ns;", "X_MIN 0;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;",
          "TIME 0; 1;", "FREQ 10;"},
         true);
    ASSERT_FALSE(error_.IsError()) << error_.GetText();
  }

  std::string ErrorText() const { return error_.GetText(); }

  ScopedExpressionContext context_;  // bound before the record is made
  CKorVXH_IndanParam param_;
  CKorLibError error_;
};
