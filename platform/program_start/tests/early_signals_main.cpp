// A program linked with the start signals object, hit by SIGTERM, SIGINT
// and SIGHUP from a library's initialiser (before any of the program's own
// code) and by those and SIGXFSZ while its own static object is made
// (before main): the program lives on, the three wait pending for main, and
// a write beyond the file-size limit fails with EFBIG. Exit code 0 when all
// holds; a signal's default action would end it with that signal instead.
// Usage: early_signals_test scratch-folder

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

extern "C" int kor_signals_sent_at_load();

namespace {

struct HitWhileMade {
  HitWhileMade() {
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) raise(number);
  }
};
const HitWhileMade hit;

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: early_signals_test scratch-folder");
  if (kor_signals_sent_at_load() != 3) return Fail("the library did not send its signals");
  sigset_t pending;
  sigpending(&pending);
  for (int number : {SIGTERM, SIGINT, SIGHUP})
    if (sigismember(&pending, number) != 1) return Fail("a termination signal is not pending");

  // Over the limit: the write fails with EFBIG and the process goes on.
  const std::string path = std::string(argv[1]) + "/over_the_limit.bin";
  rlimit limit{16, 16};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return Fail("setrlimit failed");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Fail("the scratch file cannot be made");
  // The first write stops at the limit; the next one, at the limit, fails
  // with EFBIG (and raises SIGXFSZ).
  const char bytes[64] = {};
  const ssize_t first = ::write(fileno(file), bytes, sizeof bytes);
  errno = 0;
  const ssize_t second = ::write(fileno(file), bytes, sizeof bytes);
  const int error = errno;
  std::fclose(file);
  std::remove(path.c_str());
  if (first != 16) return Fail("the first write did not stop at the limit");
  if (second != -1 || error != EFBIG)
    return Fail("a write beyond the limit did not fail with EFBIG");
  return 0;
}
