/*
 * Forwards the console host's output to the solver's global services: console lines go through a
 * printf-style call, the last-run message goes as a C string, and melodies are padded to a whole
 * record.
 */
#include "solver/app/console_host.h"

#include "foundation/services/solver_services.h"

using namespace kor;
using namespace kor::core;

namespace kor::app {

void ConsoleHost::ConsoleLine(const std::string& text) {
  // The text is passed as the argument of "%s", so a '%' inside it is printed and never read as a
  // format.
  ConsolePrintf("%s", text.c_str());
}

void ConsoleHost::SetLastRunMessage(const std::string& text) {
  ::SetLastRunMessage(text.c_str());
}

void ConsoleHost::PlayMelody(const std::vector<int>& melody) {
  if (melody.empty()) return;
  std::vector<int> record = melody;
  record.resize(kMelodyLength, 0);  // PlayMelody reads a whole record
  ::PlayMelody(record.data());
}

}  // namespace kor::app
