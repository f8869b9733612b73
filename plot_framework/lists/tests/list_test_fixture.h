/*
 * Gives each test its own empty scratch folder under KOR_TEST_TMP_DIR, byte-exact Write and Read
 * helpers, and Open, which reads a list through the angle-list flavour. That flavour loads data
 * with TableLoader and logs to the fixture's log.
 */
#pragma once
// A scratch folder per test, file helpers and a document of the angle lists
// over the table loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/tests/open_list.h"
#include "plot_framework/test_support/test_flavours.h"
#include "table_loader.h"

using namespace kor;

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after the suite and the test, and it is removed first so that files from
    // an earlier run cannot change the outcome.
    dir_ = std::string(KOR_TEST_TMP_DIR) + "/" + info->test_suite_name() + "_" + info->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The parent folders are created so that names such as "ro/pat.dat" work. Binary mode keeps
    // CR, LF and CR LF exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  GraphListFlavour Flavour() {
    // Each document gets a new loader that writes to the shared log_.
    return test_support::AngleListFlavour([this] { return std::make_unique<TableLoader>(&log_); });
  }

  std::unique_ptr<GraphListDocument> Open(const std::string& path) {
    return OpenListDocument(Flavour(), profile_, path);
  }

  std::string dir_;
  platform::MemorySettingsStore profile_;
  LoaderLog log_;
};

// A data file of three points.
inline const char* kThreePoints = "0.5 0\r\n1 0\r\n0.25 0\r\n";
