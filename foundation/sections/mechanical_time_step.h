#pragma once
// The process-wide copy of DELTA_T_MECHANICAL. It is stored and handed on;
// no calculation reads it.

namespace kor {

// Keeps the value (seconds) and marks it set.
void SetMechanicalTimeStep(double seconds);
// The same from a text read with "%lg" in the C locale; a text that holds no
// number changes nothing and returns 0, else 1.
int SetMechanicalTimeStepText(const char* text);
// The kept value; IsMechanicalTimeStepSet tells whether one was kept.
double GetMechanicalTimeStep();
int IsMechanicalTimeStepSet();

}  // namespace kor
