// What a writer writes through the capture's name arrives whole, however
// long, from however many writers one after another.

#include "platform/ui/pipe_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(PipeCapture, EveryByteWrittenThroughTheNameArrives) {
  // Longer than a pipe holds: the writer waits for the drain, never for good.
  std::string large(3 * 1024 * 1024 + 7, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 251);
  struct Case {
    const char* what;
    std::vector<std::string> writes;  // each by a writer of its own
  };
  const Case cases[] = {
      {"nothing", {}},
      {"an empty file", {""}},
      {"a short text", {"%PDF-1.4\n%%EOF\n"}},
      {"a long text", {large}},
      {"two writers", {"first ", "second"}},
  };
  for (const Case& c : cases) {
    platform::ui::PipeCapture capture;
    ASSERT_TRUE(capture.Open()) << c.what;
    std::string expected;
    for (const std::string& text : c.writes) {
      std::FILE* file = std::fopen(capture.name().c_str(), "wb");
      ASSERT_NE(file, nullptr) << c.what;
      EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size()) << c.what;
      EXPECT_EQ(std::fclose(file), 0) << c.what;
      expected += text;
    }
    std::string bytes;
    EXPECT_EQ(capture.Finish(bytes), 0) << c.what;
    EXPECT_TRUE(bytes == expected)
        << c.what << ": " << bytes.size() << " bytes, not " << expected.size();
  }
}

}  // namespace
