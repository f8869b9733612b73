/*
 * Forwards run texts to the solver services. A warning goes to the console, status pane 0 and the
 * run's last message, and "%s" keeps any % in the text literal.
 */
#include "foundation/solver_services.h"
#include "solver/core/run_messages.h"

namespace kor::core {

void ServicesRunMessages::StatusPane0(const std::string& text) { SetStatusPane0(text); }

void ServicesRunMessages::StatusPane1(const std::string& text) { SetStatusPane1(text); }

void ServicesRunMessages::Warning(const std::string& text) {
  ConsolePrintf("%s", text.c_str());
  SetStatusPane0(text);
  SetLastRunMessage(text.c_str());
}

}  // namespace kor::core
