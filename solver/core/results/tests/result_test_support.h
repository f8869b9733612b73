#pragma once
// Scratch folders, file bytes and a fake clock for the result-file tests.

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/text_lines.h"
#include "solver/core/results/retry_clock.h"

using namespace kor;
using namespace kor::core;

namespace result_test {

// A fresh folder under the test scratch folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = std::string(KOR_TEST_TMP_DIR) + "/rf_" + std::to_string(::getpid()) + "_" +
            std::to_string(counter++);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  // Names in the folder (to prove that no temporary file stayed behind).
  int EntryCount() const {
    int n = 0;
    for (auto& entry : std::filesystem::directory_iterator(path_)) n += entry.exists() ? 1 : 0;
    return n;
  }

 private:
  std::string path_;
};

inline std::string Bytes(const std::string& path) {
  std::string out;
  platform::ReadWholeFile(path, out);
  return out;
}

inline std::string RawDouble(double value) {
  char bytes[8];
  std::memcpy(bytes, &value, 8);
  return std::string(bytes, 8);
}

inline std::string RawInt32(int32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  return std::string(bytes, 4);
}

// Time passes only by the sleeps; onSleep (may be null) runs at every sleep
// with the number of sleeps so far.
class FakeClock final : public RetryClock {
 public:
  int64_t NowMs() override { return now_.load(); }
  void SleepMs(int milliseconds) override {
    now_ += milliseconds;
    int count = ++sleeps_;
    if (onSleep) onSleep(count);
  }
  bool StopRequested() override { return stop.load(); }
  int sleeps() const { return sleeps_.load(); }
  std::function<void(int)> onSleep;
  std::atomic<bool> stop{false};  // the waiting calculation's stop request

 private:
  std::atomic<int64_t> now_{1000};
  std::atomic<int> sleeps_{0};
};

}  // namespace result_test
