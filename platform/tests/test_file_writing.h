#pragma once
// Writing a test's own fixture file: plainly, a link followed, since no
// program writes it.

#include <cstdio>
#include <string>

namespace kor_test {

inline bool WriteTestFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace kor_test
