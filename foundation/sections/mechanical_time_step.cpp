/*
 * Keeps one process-wide DELTA_T_MECHANICAL value and a flag telling whether any setter ran, both
 * in atomics, so a reader on any thread gets the last value stored. The text setter parses with
 * the C locale and then goes through the numeric setter.
 */
#include "foundation/sections/mechanical_time_step.h"

#include <atomic>

#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

std::atomic<double> g_mechanicalTimeStep{kNoMechanicalTimeStep};
std::atomic<int> g_mechanicalTimeStepSet{0};

}  // namespace

void SetMechanicalTimeStep(double seconds) {
  // The value is stored first and the flag second.
  g_mechanicalTimeStep.store(seconds);
  g_mechanicalTimeStepSet.store(1);
}

int SetMechanicalTimeStepText(const char* text) {
  double value = 0.0;
  if (text == nullptr || platform::SscanfC(text, "%lg", &value) != 1) return 0;
  SetMechanicalTimeStep(value);
  return 1;
}

double GetMechanicalTimeStep() {
  return g_mechanicalTimeStep.load();
}

int IsMechanicalTimeStepSet() {
  return g_mechanicalTimeStepSet.load();
}

}  // namespace kor
