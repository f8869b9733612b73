// A save against another program that renames a new list over the name at
// a fast pace: the replacement of the list is one step with its check, so
// an older list the document read never lands over a newer one.

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "list_test_fixture.h"

namespace {

using ListSaveRace = ListTest;

// The list the other program writes, with its generation in a comment that
// the document's saves carry along. Its length changes from one generation
// to the next: a freed inode taken again within one tick of the file
// clock would otherwise make a newer list look like the one read.
std::string GenerationList(int generation) {
  return "#ANGLELIST\r\n!Graphics parameters\r\n!generation " + std::to_string(generation) +
         std::string(static_cast<size_t>(generation % 64), '.') + "\r\n";
}

// The generation a list holds; -1 when it holds none.
int GenerationIn(const std::string& text) {
  const std::string key = "!generation ";
  const size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

TEST_F(ListSaveRace, NoSaveWritesAnOlderListOverANewerOne) {
  constexpr int kSaves = 3000;
  const std::string list = Path("race.agl");
  Write("race.agl", GenerationList(0));
  auto doc = Open(list);
  ASSERT_TRUE(doc);
  std::atomic<bool> stop{false};
  std::atomic<int> lost{0};
  std::atomic<int> renamed{0};
  // The other program: looks at what the name holds, then renames its next
  // list in. A generation below the one it renamed in last that stays is a
  // newer list that a save wrote over. (A save that finds the list changed
  // swaps it out and back: for those two steps the name holds the save's
  // text, which is no loss.)
  std::thread other([&] {
    const std::string temporary = list + ".other~";
    int last = 0;
    while (!stop.load()) {
      int now = GenerationIn(Read(list));
      for (int look = 0; look < 100 && now >= 0 && now < last; ++look) {
        usleep(1000);
        now = GenerationIn(Read(list));
      }
      if (now >= 0 && now < last) ++lost;
      std::FILE* f = std::fopen(temporary.c_str(), "wb");
      if (!f) break;
      const std::string text = GenerationList(++last);
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
      if (std::rename(temporary.c_str(), list.c_str()) != 0) break;
      ++renamed;
    }
  });
  int saved = 0;
  int refused = 0;
  for (int i = 0; i < kSaves; ++i) {
    doc->ReloadAll();
    doc->Parameters().Xmin = i % 2;  // a change of the user's to save
    const int result = doc->SaveParameters();
    if (result == GraphListDocument::kSaved) ++saved;
    if (result == GraphListDocument::kListChangedOnDisk) ++refused;
  }
  stop = true;
  other.join();
  // Both sides ran many times against each other.
  EXPECT_GT(renamed.load(), 100);
  EXPECT_GT(saved, 10);
  EXPECT_GT(refused, 10);
  EXPECT_EQ(lost.load(), 0) << saved << " saves, " << refused << " refused, " << renamed.load()
                            << " lists renamed in";
  // The saves carried the comment of the list they read along.
  EXPECT_GE(GenerationIn(Read(list)), 0);
  // Nothing is left at the temporary names but the other program's own.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_LE(files, 2);
}

}  // namespace
