#include "platform/termination_signal_set.h"

namespace platform {

const sigset_t& TerminationSignalSet() {
  static const sigset_t set = [] {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGHUP);
    return s;
  }();
  return set;
}

}  // namespace platform
