/*
 * Tests the signal-file writer by reading back the exact bytes it leaves on disk. Each test
 * creates the file with CreateSignalFile, adds port lines with WriteSignalHeaderPorts, then
 * alternates WriteSignalLineStart and WritePortSignal before CloseOutputFile. A line reaches the
 * file only when the next line start or the close flushes it. The address of an int serves as the
 * owner, so two calculations are told apart by passing different addresses. Once an error object
 * holds an error, later calls given it leave the file alone, and FakeClock lets the lock retries
 * run without real waiting.
 */
#include "solver/core/results/signal_file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/core/results/open_file_table.h"
#include "solver/core/results/tests/result_test_support.h"

using namespace kor;
using namespace kor::core;

using result_test::Bytes;
using result_test::FakeClock;
using result_test::ScratchDir;

namespace {

// Right-aligns text in a field of width blanks, as the default column widths do: Pad(4, "2") gives
// "   2". Text must be no longer than width.
std::string Pad(int width, const std::string& text) {
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// The header as creation writes it. No CR LF follows its last line, because each later line begins
// with its own CR LF.
std::string Head(const std::string& path, const std::string& freq) {
  return "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 \r\n!File name " + path +
         "\r\n#KOR_GROTS_Freq " + freq + "\r\n#KOR_GROTS_InpNum -2\r\n!nT\tnBlock\tUp\tUo";
}

// Members are initialised in declaration order, so dir exists before the three paths are built
// from it.
struct SignalFile : ::testing::Test {
  ScratchDir dir;
  std::string signal = dir.File("run.t");
  std::string field = dir.File("run.ex");
  std::string topology = dir.File("run.tt");
  CKorLibError error;
  // Only the address of owner matters: it is the key the open-file table files this calculation
  // under.
  int owner = 0;
  SignalFileFormats formats;
};

TEST_F(SignalFile, TwoPortsWithDefaultFormats) {
  CreateSignalFile(signal, field, topology, 1e9, &owner, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  std::vector<SignalPortHeader> ports{{2, 0.004, false, "1 2 GHz", false},
                                      {5, 0.002, true, "", true}};
  WriteSignalHeaderPorts(signal, &owner, ports, 0.001, 1e9, 1e9, error);
  WriteSignalLineStart(signal, &owner, 0, 0.0, formats, error);
  WritePortSignal(signal, &owner, 2, 0.5, -0.25, formats, error);
  WritePortSignal(signal, &owner, 5, 1.0, 0.0, formats, error);
  WriteSignalLineStart(signal, &owner, 1, 2.5e-12, formats, error);

  // Default widths are 9 for the step, 15 for the time, then 4, 15 and 15 for each port's block
  // number, incident and outgoing values. With the last header argument at 1e9, the text "1 2 GHz"
  // shows as 1000000000 2000000000, and each Port line ends with the port's two flags as 0 or 1.
  std::string expected = Head(signal, "1e+09") +
                         "\r\n#KOR_GROTS_Wideband 1"
                         "\r\n#KOR_GROTS_SigFreq  1000000000 2000000000"
                         "\r\n#KOR_GROTS_Port 2 0.001 0.004 1000000000 0 0"
                         "\r\n#KOR_GROTS_Port 5 0.001 0.002 1000000000 1 1" +
                         std::string("\r\n") + Pad(9, "0") + Pad(15, "0") + Pad(4, "2") +
                         Pad(15, "0.5") + Pad(15, "-0.25") + Pad(4, "5") + Pad(15, "1") +
                         Pad(15, "0");
  // The start of a line flushes the line before it.
  EXPECT_EQ(Bytes(signal), expected);

  // The default keeps seven significant digits, so 123456789 is written as 1.234568e+08.
  WritePortSignal(signal, &owner, 2, 1e-300, 123456789.0, formats, error);
  WritePortSignal(signal, &owner, 5, -7.0, 0.125, formats, error);
  // The close flushes the second data line, which ends without a CR LF.
  CloseOutputFile(signal, &owner);
  expected += "\r\n" + Pad(9, "1") + Pad(15, "2.5e-12") + Pad(4, "2") + Pad(15, "1e-300") +
              Pad(15, "1.234568e+08") + Pad(4, "5") + Pad(15, "-7") + Pad(15, "0.125");
  EXPECT_EQ(Bytes(signal), expected);
  EXPECT_FALSE(error.IsError());
}

// The SigFreq line keeps what the wideband extraction takes: the values up
// to the 99th positive one (a zero or negative value does not count).
TEST_F(SignalFile, SignalFrequenciesStopAtTheLimit) {
  struct Case {
    int values;
    bool complete;
  } cases[] = {{99, true}, {100, false}, {3000000, false}};
  for (const Case& c : cases) {
    // The leading 0 and -1 stay in the line but do not count toward the 99 positive values.
    std::string text = " 0 -1";
    for (int k = 1; k <= c.values; ++k) text += " " + std::to_string(k);
    // A fresh error object for each case, so one case's error cannot silence the next.
    CKorLibError e;
    // Creation replaces an existing file, so the search below sees only this case's header.
    CreateSignalFile(signal, field, topology, 1e9, &owner, e);
    std::vector<SignalPortHeader> ports{{2, 0.004, true, text, false}};
    // The result is true only when every value fit. A cut text still sets no error.
    EXPECT_EQ(WriteSignalHeaderPorts(signal, &owner, ports, 0.001, 1e9, 1.0, e), c.complete);
    CloseOutputFile(signal, &owner);
    EXPECT_FALSE(e.IsError()) << e.GetText();
    std::string expected = "\r\n#KOR_GROTS_SigFreq  0 -1";
    for (int k = 1; k <= 99; ++k) expected += " " + std::to_string(k);
    expected += "\r\n#KOR_GROTS_Port";
    EXPECT_NE(Bytes(signal).find(expected), std::string::npos) << c.values;
  }
}

// A write that does not reach the disk is the step's error, with the
// system's text.
TEST_F(SignalFile, FailedWriteIsTheError) {
  // Writes to /dev/full fail with ENOSPC, which gives a write that never reaches the disk.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  std::fclose(full);
  const std::string path = "/dev/full";
  // The path is not registered, so the line start opens it for appending and keeps the line
  // buffered. Nothing has failed yet.
  WriteSignalLineStart(path, &owner, 0, 0.0, formats, error);  // opened for appending
  EXPECT_FALSE(error.IsError()) << error.GetText();
  // Flushing step 0 hits ENOSPC. The text begins with lowercase "can't" and ends with the system's
  // message.
  WriteSignalLineStart(path, &owner, 1, 1e-12, formats, error);  // flushes the line before
  EXPECT_EQ(error.GetText(), "can't write /dev/full: No space left on device");
  // The close reports the failure too, with a non-zero result.
  EXPECT_NE(CloseOutputFile(path, &owner), 0);
}

TEST_F(SignalFile, WithoutPortsOnlyStepAndTime) {
  CreateSignalFile(signal, field, topology, 2.5e10, &owner, error);
  // With no ports, neither a Wideband line nor any Port line is written, and each data line
  // carries only the step and the time.
  WriteSignalHeaderPorts(signal, &owner, {}, 0.001, 2.5e10, 1.0, error);
  WriteSignalLineStart(signal, &owner, 0, 0.0, formats, error);
  WriteSignalLineStart(signal, &owner, 1, 1e-12, formats, error);
  CloseOutputFile(signal, &owner);
  EXPECT_EQ(Bytes(signal), Head(signal, "2.5e+10") + "\r\n" + Pad(9, "0") + Pad(15, "0") + "\r\n" +
                               Pad(9, "1") + Pad(15, "1e-12"));
}

// Every column is preceded by a blank. The outgoing format's own \n is written as CR LF, which is
// the only line end after the data line.
TEST_F(SignalFile, UserFormatsAndTextModeLineFeeds) {
  formats.stepNumber = "[%05d]";
  formats.time = "%.3e";
  formats.blockNumber = "%d";
  formats.incident = "%+.2f";
  formats.outgoing = "%lg\n";
  CreateSignalFile(signal, field, topology, 1e9, &owner, error);
  // The unlisted last member stays at its default and shows as the final 0 of the Port line.
  std::vector<SignalPortHeader> ports{{3, 0.01, false, ""}};
  WriteSignalHeaderPorts(signal, &owner, ports, 0.001, 1e9, 1e9, error);
  WriteSignalLineStart(signal, &owner, 42, 1.5e-9, formats, error);
  WritePortSignal(signal, &owner, 3, 0.5, -2.0, formats, error);
  CloseOutputFile(signal, &owner);
  EXPECT_EQ(Bytes(signal),
            Head(signal, "1e+09") +
                "\r\n#KOR_GROTS_Wideband 0\r\n#KOR_GROTS_Port 3 0.001 0.01 1000000000 0 0"
                "\r\n [00042] 1.500e-09 3 +0.50 -2\r\n");
}

TEST_F(SignalFile, CreationDeletesOldFieldAndTopologyFiles) {
  for (const std::string& p : {field, topology, signal}) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fputs("old contents", f);
    std::fclose(f);
  }
  CreateSignalFile(signal, field, topology, 1e9, &owner, error);
  CloseOutputFile(signal, &owner);
  EXPECT_FALSE(std::filesystem::exists(field));
  EXPECT_FALSE(std::filesystem::exists(topology));
  // The old field and topology files are gone, and the old signal contents are replaced by the
  // bare header.
  EXPECT_EQ(Bytes(signal), Head(signal, "1e+09"));
}

// An empty topology name gives the same text as an empty field name. A missing folder adds the
// open-file text after the creation prefix.
TEST_F(SignalFile, CreationErrors) {
  struct Case {
    std::string signal, field, topology, text;
  } cases[] = {
      {"", field, topology, "Output file name is NULL"},
      {signal, "", topology, "Output field file name is NULL"},
      {signal, field, "", "Output field file name is NULL"},
      {dir.File("no/run.t"), field, topology,
       "Can't open output file for write data. Can't open file " + dir.File("no/run.t") +
           ": no such folder"},
  };
  for (const Case& c : cases) {
    CKorLibError e;
    CreateSignalFile(c.signal, c.field, c.topology, 1e9, &owner, e);
    EXPECT_EQ(e.GetText(), c.text);
  }
  // When the error is already set, creation does nothing and the file never appears.
  CKorLibError set;
  set.SetError("earlier");
  CreateSignalFile(signal, field, topology, 1e9, &owner, set);
  EXPECT_FALSE(std::filesystem::exists(signal));
  CKorLibError e;
  WriteSignalLineStart("", &owner, 0, 0.0, formats, e);
  EXPECT_EQ(e.GetText(), "Output file name is NULL");
}

TEST_F(SignalFile, UnregisteredFileIsAppendedTo) {
  std::FILE* f = std::fopen(signal.c_str(), "wb");
  std::fputs("x", f);
  std::fclose(f);
  // An unregistered file is appended to at once without buffering, and it is not added to the
  // table.
  WritePortSignal(signal, &owner, 7, 1.0, 2.0, formats, error);
  EXPECT_EQ(Bytes(signal), "x" + Pad(4, "7") + Pad(15, "1") + Pad(15, "2"));
  EXPECT_EQ(FindOutputFile(signal, &owner), nullptr);

  // Outside creation the message has no "Can't open output file for write data." prefix.
  WritePortSignal(dir.File("no/run.t"), &owner, 7, 1.0, 2.0, formats, error);
  EXPECT_EQ(error.GetText(), "Can't open file " + dir.File("no/run.t") + ": no such folder");
  // A line start of an unregistered file opens and registers it.
  CKorLibError e;
  WriteSignalLineStart(signal, &owner, 3, 0.0, formats, e);
  EXPECT_NE(FindOutputFile(signal, &owner), nullptr);
  CloseOutputFile(signal, &owner);
}

TEST_F(SignalFile, TicksOfPortWritesAreCounted) {
  CreateSignalFile(signal, field, topology, 1e9, &owner, error);
  int64_t ticks = 0;
  // The optional last argument receives the ticks spent on the write.
  WritePortSignal(signal, &owner, 1, 0.0, 0.0, formats, error, &ticks);
  EXPECT_GT(ticks, 0);
  CloseOutputFile(signal, &owner);
}

// Two calculations of the process with one signal path: the second waits for
// the lock, gives up with the "used by another program" text, and neither
// its writes nor its close touch the first one's file.
TEST_F(SignalFile, TwoCalculationsWithOnePathDoNotMix) {
  // Thread a writes 100 lines, waits until b has failed its creation, written and closed, then
  // writes 100 more. The expected bytes therefore prove that b did not truncate the file, did not
  // add step 999, and did not close a's handle.
  int first = 0, second = 0;
  std::mutex m;
  std::condition_variable cv;
  bool created = false, secondDone = false;
  std::string expected = Head(signal, "1e+09");
  for (int n = 0; n < 200; ++n) {
    expected += "\r\n" + Pad(9, std::to_string(n)) + Pad(15, "0") + Pad(4, "1") + Pad(15, "1") +
                Pad(15, "2");
  }

  std::thread a([&] {
    CKorLibError e;
    CreateSignalFile(signal, field, topology, 1e9, &first, e);
    {
      std::lock_guard<std::mutex> lock(m);
      created = true;
    }
    cv.notify_all();
    for (int n = 0; n < 200; ++n) {
      // The pause makes b's close land in the middle of a's writing.
      if (n == 100) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return secondDone; });
      }
      WriteSignalLineStart(signal, &first, n, 0.0, formats, e);
      WritePortSignal(signal, &first, 1, 1.0, 2.0, formats, e);
    }
    EXPECT_FALSE(e.IsError()) << e.GetText();
    CloseOutputFile(signal, &first);
  });
  std::thread b([&] {
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return created; });
    }
    // b's retries only advance the fake time, so giving up on the lock takes no real time.
    FakeClock clock;
    CKorLibError e;
    CreateSignalFile(signal, field, topology, 1e9, &second, e, clock);
    EXPECT_EQ(e.GetText(),
              "Can't open output file for write data. Can't open file " + signal +
                  ": the file is used by another program (another calculation with the same "
                  "FILE?) or is read-only");
    WriteSignalLineStart(signal, &second, 999, 0.0, formats, e);  // error set: nothing
    CloseOutputFile(signal, &second);
    {
      std::lock_guard<std::mutex> lock(m);
      secondDone = true;
    }
    cv.notify_all();
  });
  a.join();
  b.join();
  // Exactly a's header and 200 lines.
  EXPECT_EQ(Bytes(signal), expected);
}

// The second calculation gets the file once the first one has closed it
// within the retry time.
TEST_F(SignalFile, SecondCalculationGetsThePathWhenTheFirstEnds) {
  int first = 0, second = 0;
  CreateSignalFile(signal, field, topology, 1e9, &first, error);
  // Step 5 stays buffered in first's open file.
  WriteSignalLineStart(signal, &first, 5, 0.0, formats, error);
  FakeClock clock;
  std::thread closer;
  // On the third retry sleep the first calculation closes. The close runs on its own thread and is
  // joined inside the sleep, so it has finished before the next attempt.
  clock.onSleep = [&](int count) {
    if (count == 3) {
      closer = std::thread([&] { CloseOutputFile(signal, &first); });
      closer.join();
    }
  };
  CKorLibError e;
  std::thread b([&] { CreateSignalFile(signal, field, topology, 2e9, &second, e, clock); });
  b.join();
  EXPECT_FALSE(e.IsError()) << e.GetText();
  CloseOutputFile(signal, &second);
  // First's close flushed step 5, but the second creation replaced the file, so only the new
  // header with 2e+09 remains.
  EXPECT_EQ(Bytes(signal), Head(signal, "2e+09"));
}

}  // namespace

// Formats without a width, or values that fill it, still give one column per
// number: a blank goes before every column that does not begin with one.
TEST_F(SignalFile, EveryColumnBeginsWithABlankWhateverTheFormat) {
  struct Case {
    const char* what;
    SignalFileFormats formats;
    std::vector<std::string> words;  // the columns of the time-step line
  };
  // Default formats with one member replaced through a pointer to member.
  auto with = [](std::string SignalFileFormats::*member, const char* format) {
    SignalFileFormats f;
    f.*member = format;
    return f;
  };
  // What the default formats print for step 123456, time 1e-12 and block 7.
  const std::string defaultT = "123456", defaultTime = "1e-12", defaultBlock = "7";
  const Case cases[] = {
      {"incident fills its width",
       with(&SignalFileFormats::incident, "%12.10f"),
       {defaultT, defaultTime, defaultBlock, "10.0740315204", "-0.5"}},
      {"block number fills its width",
       with(&SignalFileFormats::blockNumber, "%3d"),
       {defaultT, defaultTime, "1234", "10.07403", "-0.5"}},
      {"integers without a width",
       with(&SignalFileFormats::stepNumber, "%d"),
       {defaultT, defaultTime, defaultBlock, "10.07403", "-0.5"}},
      {"reals without a width",
       with(&SignalFileFormats::time, "%f"),
       {defaultT, "0.000000", defaultBlock, "10.07403", "-0.5"}},
      {"outgoing without a width",
       with(&SignalFileFormats::outgoing, "%e"),
       {defaultT, defaultTime, defaultBlock, "10.07403", "-5.000000e-01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed so a creation that failed cannot leave the previous case's line to be read.
    std::filesystem::remove(signal);
    CKorLibError caseError;
    CreateSignalFile(signal, field, topology, 1e9, &owner, caseError);
    // Block 1234 is used only in the case that overflows the "%3d" width.
    const int block = c.words[2] == "1234" ? 1234 : 7;
    WriteSignalLineStart(signal, &owner, 123456, 1e-12, c.formats, caseError);
    WritePortSignal(signal, &owner, block, 10.0740315204, -0.5, c.formats, caseError);
    CloseOutputFile(signal, &owner);
    ASSERT_FALSE(caseError.IsError()) << caseError.GetText();
    const std::string bytes = Bytes(signal);
    // The last data line, which follows the final CR LF because the close adds no line end.
    const std::string line = bytes.substr(bytes.rfind("\r\n") + 2);
    EXPECT_EQ(line[0], ' ') << line;  // a data line
    std::vector<std::string> words;
    // Splits on runs of blanks, so a missing separator would merge two numbers into one word.
    for (size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
      const size_t end = line.find(' ', at);
      words.push_back(line.substr(at, end - at));
      at = end;
    }
    EXPECT_EQ(words, c.words) << line;
  }
}
