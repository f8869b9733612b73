// The profile file: values stored in the text as it stands, what another
// instance stored kept, nothing written for nothing changed, never a file
// larger than the store reads.

#include "platform/profile_settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/tests/recording_profile_store.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;

std::string FreshProfile(const char* name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  fs::remove_all(folder);
  return (folder / "KOR Zedud" / "Program.ini").string();
}

std::string Contents(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, text);
  return text;
}

TEST(ProfileSettingsStore, AValueIsStoredInTheTextAsItStands) {
  const std::string path = FreshProfile("profile_in_place");
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(kor_test::WriteTestFile(path,
                                      "; kept by hand\r\n[Solvix_H%20Config]\r\nSound=1\r\n"
                                      "Editor=vi\r\n\r\n[Other]\r\nA=b\r\n"));
  platform::ProfileSettingsStore store(path);
  EXPECT_EQ(store.ReadString("Solvix_H Config", "Editor").value_or(""), "vi");
  EXPECT_TRUE(store.WriteString("Solvix_H Config", "Sound", "0"));
  EXPECT_TRUE(store.WriteString("Solvix_H Config", "Place", "1, 2"));
  EXPECT_TRUE(store.WriteString("New Section", "Key", "x"));
  EXPECT_EQ(Contents(path),
            "; kept by hand\n[Solvix_H%20Config]\nSound=0\nEditor=vi\nPlace=\"1, 2\"\n\n"
            "[Other]\nA=b\n\n[New%20Section]\nKey=x\n");
}

// Two instances of a program: each write takes in what the other stored.
TEST(ProfileSettingsStore, WhatAnotherInstanceStoredIsKept) {
  const std::string path = FreshProfile("profile_two_instances");
  platform::ProfileSettingsStore first(path);
  platform::ProfileSettingsStore second(path);
  EXPECT_TRUE(first.WriteString("S", "first", "1"));
  EXPECT_TRUE(second.WriteString("S", "second", "2"));
  first.Remove("S", "missing");
  EXPECT_TRUE(first.WriteString("S", "first", "3"));
  platform::ProfileSettingsStore reopened(path);
  EXPECT_EQ(reopened.ReadString("S", "first").value_or(""), "3");
  EXPECT_EQ(reopened.ReadString("S", "second").value_or(""), "2");
  second.Remove("S", "first");
  EXPECT_FALSE(platform::ProfileSettingsStore(path).ReadString("S", "first").has_value());
}

// A profile saved by an editor that starts files with a UTF-8 byte-order
// mark: its first section is read and changed in place, and the mark stays.
TEST(ProfileSettingsStore, AByteOrderMarkIsNoPartOfTheFirstSectionAndStays) {
  const std::string path = FreshProfile("profile_byte_order_mark");
  fs::create_directories(fs::path(path).parent_path());
  const std::string mark = "\xEF\xBB\xBF";
  ASSERT_TRUE(kor_test::WriteTestFile(path, mark + "[S]\nA=1\n\n[T]\nB=2\n"));
  platform::ProfileSettingsStore store(path);
  EXPECT_EQ(store.ReadString("S", "A").value_or("<missing>"), "1");
  EXPECT_TRUE(store.WriteString("S", "A", "3"));
  EXPECT_TRUE(store.WriteString("S", "C", "4"));
  EXPECT_EQ(Contents(path), mark + "[S]\nA=3\nC=4\n\n[T]\nB=2\n");
}

TEST(ProfileSettingsStore, RemovingWhatIsNotStoredMakesNoFile) {
  const std::string path = FreshProfile("profile_no_file");
  platform::ProfileSettingsStore store(path);
  store.Remove("S", "name");
  EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
  EXPECT_TRUE(store.WriteString("S", "name", "v"));
  EXPECT_EQ(Contents(path), "[S]\nname=v\n");
}

}  // namespace

// A file far larger than any profile (a log or an image at the name) is
// neither read into memory nor replaced; the program is told why.
TEST(ProfileSettingsStore, AFileLargerThanAnyProfileIsNeitherReadNorReplaced) {
  const std::string path = FreshProfile("profile_too_large");
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(kor_test::WriteTestFile(path, "[S]\r\nKey=1\r\n"));
  fs::resize_file(path, platform::ProfileSettingsStore::kMaxBytes + 1);
  platform::ProfileSettingsStore store(path);
  EXPECT_EQ(store.notKept(), "larger than 4 MB");
  EXPECT_FALSE(store.ReadString("S", "Key").has_value());
  EXPECT_FALSE(store.WriteString("S", "Key", "2"));
  EXPECT_EQ(fs::file_size(path),
            static_cast<uintmax_t>(platform::ProfileSettingsStore::kMaxBytes + 1));
  EXPECT_EQ(Contents(path).substr(0, 8), "[S]\r\nKey");
}

namespace {

// The store reads files up to kMaxBytes: a value is stored while the file
// stays within that, and refused (said once) when it would grow past it;
// the other values are stored as before and the profile stays readable.
TEST(ProfileSettingsStore, AValueThatWouldMakeTheProfileTooLargeIsRefused) {
  const std::string path = FreshProfile("profile_value_too_large");
  const size_t frame = std::string("[S]\nA=\n").size();
  const size_t fits = static_cast<size_t>(platform::ProfileSettingsStore::kMaxBytes) - frame;
  {
    platform::ProfileSettingsStore store(path);
    EXPECT_TRUE(store.WriteString("S", "A", std::string(fits, 'x')));
  }
  EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(platform::ProfileSettingsStore::kMaxBytes));
  platform::test::RecordingProfileStore store(path);
  EXPECT_EQ(store.notKept(), "");
  EXPECT_EQ(store.ReadString("S", "A").value_or("").size(), fits);
  EXPECT_FALSE(store.WriteString("S", "A", std::string(fits + 1, 'x')));
  // A list's editor name of 5 MB, stored with every save of the list.
  const std::string editor = "#EditorFileName " + std::string(5 << 20, 'e');
  EXPECT_TRUE(store.WriteString("S", "A", "small"));
  EXPECT_FALSE(store.WriteString("#KORGROTS", "#KORGROTS", editor));
  EXPECT_FALSE(store.WriteString("#KORGROTS", "#KORGROTS", editor));
  EXPECT_TRUE(store.WriteString("S", "B", "2"));
  EXPECT_EQ(store.messages, std::vector<std::string>{"A value is not stored: " + path +
                                                     ": [S] A would make it larger than 4 MB"});
  platform::ProfileSettingsStore reopened(path);
  EXPECT_EQ(reopened.notKept(), "");
  EXPECT_EQ(reopened.ReadString("S", "A").value_or(""), "small");
  EXPECT_EQ(reopened.ReadString("S", "B").value_or(""), "2");
  EXPECT_FALSE(reopened.ReadString("#KORGROTS", "#KORGROTS").has_value());
  const std::string text = Contents(path);
  EXPECT_TRUE(text == "[S]\nA=small\nB=2\n") << text.size() << " bytes";
}

// A write that fails (a full disk, a file-size limit) keeps the profile as
// it was and is said once, whatever value failed; the values it held are
// not stored, the next one that can be written is.
TEST(ProfileSettingsStore, AFailedWriteIsSaidOnceAndKeepsTheProfile) {
  const std::string path = FreshProfile("profile_write_failed");
  platform::test::RecordingProfileStore store(path);
  ASSERT_TRUE(store.WriteString("S", "A", "1"));
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_FALSE(store.WriteString("S", "B", "2"));
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_FALSE(store.WriteString("S", "C", "3"));
  ASSERT_EQ(store.messages.size(), 1u);
  const std::string said = "A value is not stored: " + path + ": [S] B could not be written: ";
  EXPECT_EQ(store.messages[0].substr(0, said.size()), said) << store.messages[0];
  EXPECT_GT(store.messages[0].size(), said.size());
  EXPECT_EQ(Contents(path), "[S]\nA=1\n");
  EXPECT_TRUE(store.WriteString("S", "D", "4"));
  EXPECT_EQ(Contents(path), "[S]\nA=1\nD=4\n");
}

}  // namespace
