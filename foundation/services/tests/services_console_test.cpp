/*
 * Tests the batch console lines, which the fixture sends into a string. The program name is set to
 * a path, and the tests expect "[kor_vxx] " as the line prefix. They check that nothing is written
 * outside batch mode and that a line is cut to 4093 bytes before its line feed, first dropping the
 * prefix when it does not fit. They also check that numbers use the C locale and that a process
 * prints one RESULT line, whose code becomes the exit code.
 */
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/services/tests/services_test_fixture.h"
#include "platform/console.h"

namespace {

class ConsoleLines : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    platform::SetProgramName("/opt/kor/bin/kor_vxx");
    SetConsoleOutputForTest(&out_);
  }
  // Every console line lands here, prefix and line feed included, until a test passes null.
  std::string out_;
};

const std::string kPrefix = "[kor_vxx] ";

// This test never sets AutoRun, so neither ConsolePrintf nor PrintResultLine writes anything.
TEST_F(ConsoleLines, NothingOutsideBatchMode) {
  ConsolePrintf("File: %s", "a.tpl");
  PrintResultLine();
  EXPECT_EQ(out_, "");
}

TEST_F(ConsoleLines, PrefixTextAndLineFeed) {
  SetAutoRun();
  ConsolePrintf("File: %s", "/home/u/a.tpl");
  // The percent sign comes in as an argument and not as format text, so it is printed as it is.
  ConsolePrintf("%s", "100% done");
  EXPECT_EQ(out_, "[kor_vxx] File: /home/u/a.tpl\n[kor_vxx] 100% done\n");
}

TEST_F(ConsoleLines, LongTextIsCutToTheLineRoom) {
  SetAutoRun();
  // The prefix is 10 bytes, so 4083 bytes of text exactly fill the 4093 bytes that a line may hold
  // before its LF.
  const size_t room = 4093 - kPrefix.size();
  ConsolePrintf("%s", std::string(room, 'a').c_str());
  EXPECT_EQ(out_, kPrefix + std::string(room, 'a') + "\n");
  out_.clear();
  ConsolePrintf("%s", std::string(5000, 'b').c_str());
  // The result is 4093 bytes plus the LF: the 5000 b's are cut to the same 4083 bytes as the text
  // that just fit.
  ASSERT_EQ(out_.size(), 4094u);
  EXPECT_EQ(out_, kPrefix + std::string(room, 'b') + "\n");
}

TEST_F(ConsoleLines, PrefixThatDoesNotFitIsLeftOut) {
  // A 4100-byte name gives a prefix longer than the whole line, so the line holds only text, cut
  // to 4093 bytes.
  platform::SetProgramName(std::string(4100, 'p').c_str());
  SetAutoRun();
  ConsolePrintf("%s", std::string(5000, 'c').c_str());
  EXPECT_EQ(out_, std::string(4093, 'c') + "\n");
}

TEST_F(ConsoleLines, NumbersInTheCLocale) {
  // The locale is saved here and restored before the check, so a failing expectation still leaves
  // the process in its previous locale. Under de_DE, 1.25 would use a decimal comma.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  SetAutoRun();
  ConsolePrintf("t=%.2f", 1.25);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(out_, kPrefix + "t=1.25\n");
}

TEST_F(ConsoleLines, ResultLines) {
  EXPECT_EQ(ResultLineText(0), "RESULT 0: OK - all steps are calculated");
  EXPECT_EQ(ResultLineText(1), "RESULT 1: ERROR in .tpl file - calculation is not done");
  EXPECT_EQ(ResultLineText(2), "RESULT 2: ERROR during calculation");
  EXPECT_EQ(ResultLineText(3), "RESULT 3: STOPPED - calculation is not finished");
  EXPECT_EQ(ResultLineText(-1), "RESULT -1: STOPPED - calculation is not finished");
  // Codes 3, -1 and 7 all give the STOPPED text.
  EXPECT_EQ(ResultLineText(7), "RESULT 7: STOPPED - calculation is not finished");
}

// The line follows the run result; one process prints one line (two
// documents of a batch window both ending their runs), and its code is the
// exit code whatever ran after it.
TEST_F(ConsoleLines, ResultLineFollowsTheRunResultOncePerProcess) {
  SetAutoRun();
  SetRunResult(3);
  PrintResultLine();
  // Owing a line again after one was printed does not reopen it: the second PrintResultLine writes
  // nothing.
  OweResultLine();
  SetRunResult(2);
  PrintResultLine();
  EXPECT_EQ(out_, kPrefix + "RESULT 3: STOPPED - calculation is not finished\n");
  // Sealing returns the code of the line already printed, and the run result reads 3 again
  // although 2 was set after that line.
  EXPECT_EQ(SealResultLine(3), 3);
  EXPECT_EQ(GetRunResult(), 3);
  EXPECT_EQ(out_, kPrefix + "RESULT 3: STOPPED - calculation is not finished\n");
}

// A line still owed at the end is printed then, with the code given.
TEST_F(ConsoleLines, AnOwedLineIsPrintedAtTheEnd) {
  SetAutoRun();
  SetRunResult(0);
  OweResultLine();
  // The owed line is printed at sealing with the code given, 3, not with the run result 0.
  EXPECT_EQ(SealResultLine(3), 3);
  EXPECT_EQ(out_, kPrefix + "RESULT 3: STOPPED - calculation is not finished\n");
  PrintResultLine();
  EXPECT_EQ(out_, kPrefix + "RESULT 3: STOPPED - calculation is not finished\n");
}

// Without a test sink the line goes to standard output (here a file).
TEST_F(ConsoleLines, WrittenToStandardOutput) {
  SetConsoleOutputForTest(nullptr);
  SetAutoRun();
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/console_stdout.txt";
  int file = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(file, 0);
  // Anything still buffered in stdout is flushed first, so that it does not land in the file.
  fflush(stdout);
  // Standard output is duplicated so that it can be put back; the file takes its descriptor for
  // the one ConsolePrintf call.
  int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  dup2(file, STDOUT_FILENO);
  close(file);
  ConsolePrintf("Run Step %d", 4);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::ifstream in(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, kPrefix + "Run Step 4\n");
}

}  // namespace
