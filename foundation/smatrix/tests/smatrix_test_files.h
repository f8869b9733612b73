/*
 * Gives each test its own empty folder under KOR_TEST_TMP_DIR/smatrix, named "suite.test", and
 * offers byte-exact file reads and writes and a sorted list of a folder's entry names, so a test
 * can compare whole file images and see exactly which files a writer left behind.
 */
#pragma once
// File helpers of the S-matrix tests: a fresh scratch folder per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace smatrix_test {

inline std::string ScratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(KOR_TEST_TMP_DIR) / "smatrix" /
                              (std::string(info->test_suite_name()) + "." + info->name());
  // Clears what an earlier run of the same test left, so the folder starts empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace smatrix_test
