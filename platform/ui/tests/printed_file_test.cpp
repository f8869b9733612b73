// Print to a PDF file: whatever is at the chosen name, the program never
// waits for it, and the file is written or refused as every result is; a
// PDF that cannot be written whole is refused, the name left as it was.

#include "platform/ui/printed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QPainter>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/system_reason.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

namespace fs = std::filesystem;

// lstat reports a link as a link; only the file type bits are returned, or 0 when nothing is at
// the path.
mode_t Kind(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// An unreadable file fails the test and yields an empty text.
std::string Text(const fs::path& path) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path.string(), text)) << path;
  return text;
}

TEST(PrintedFile, TheFileAtTheChosenNameIsWrittenOrRefusedAtOnce) {
  EnsureTestApplication();
  const fs::path folder = fs::path(TestScratch()) / "printed_file";
  const fs::path other = fs::path(TestScratch()) / "printed_file_elsewhere";
  fs::remove_all(folder);
  fs::remove_all(other);
  fs::create_directories(folder);
  fs::create_directories(other);
  // Shared by the read.pdf case's plant and check, and closed after the loop.
  int reader = -1;
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<void(const fs::path& path)> plant;
    std::string failure;  // empty: printed
    std::function<void(const fs::path& path)> check;
  };
  // A plain name and a link to a file elsewhere are printed; a FIFO nobody reads, a folder and a
  // block device are refused; a FIFO with a reader is printed into.
  const Case cases[] = {
      {"plain.pdf", false, [](const fs::path&) {}, "",
       [](const fs::path& path) { EXPECT_EQ(Text(path).rfind("%PDF", 0), 0u); }},
      {"linked.pdf", false,
       [&](const fs::path& path) {
         ASSERT_TRUE(kor_test::WriteTestFile((other / "kept.pdf").string(), "old"));
         fs::create_symlink(other / "kept.pdf", path);
       },
       "",
       [&](const fs::path& path) {
         EXPECT_TRUE(fs::is_symlink(path));
         EXPECT_EQ(Text(other / "kept.pdf").rfind("%PDF", 0), 0u);
       }},
      {"lonely.pdf", false, [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       ": not a regular file (a FIFO that nobody reads)",
       [](const fs::path& path) { EXPECT_EQ(Kind(path), S_IFIFO); }},
      {"read.pdf", false,
       [&](const fs::path& path) {
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         // Opening a FIFO's read end with O_NONBLOCK returns without waiting for a writer, so the
         // case has a reader before printing starts.
         reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
         ASSERT_GE(reader, 0);
       },
       "",
       [&](const fs::path& path) {
         char got[4] = {};
         // The first four bytes that came through the pipe must begin a PDF, and the name is still
         // a FIFO.
         EXPECT_EQ(read(reader, got, sizeof got), 4);
         EXPECT_EQ(std::string(got, 4), "%PDF");
         EXPECT_EQ(Kind(path), S_IFIFO);
       }},
      {"folder.pdf", false, [](const fs::path& path) { fs::create_directories(path / "kept"); },
       ": not a regular file",
       [](const fs::path& path) { EXPECT_TRUE(fs::exists(path / "kept")); }},
      {"disk.pdf", true,
       [](const fs::path& path) {
         ASSERT_EQ(mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
       },
       ": not a regular file", [](const fs::path& path) { EXPECT_EQ(Kind(path), S_IFBLK); }},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && geteuid() != 0) {
      std::printf("%s skipped: mknod needs root\n", c.name);
      continue;
    }
    const fs::path path = folder / c.name;
    c.plant(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path.string()));
    int painted = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = platform::ui::PrintThroughWriter(printer, [&](QPrinter& target) {
      QPainter painter(&target);
      painter.drawRect(10, 10, 100, 100);
      ++painted;
    });
    // A print that waited on a FIFO with no reader would break this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.name;
    // A refusal names the chosen path followed by the reason.
    EXPECT_EQ(failure, c.failure.empty() ? "" : path.string() + c.failure) << c.name;
    // The paint function runs only when printing goes ahead, once; refused names never paint.
    EXPECT_EQ(painted, c.failure.empty() ? 1 : 0) << c.name;
    // The printer still names the chosen path after the call, whatever was written.
    EXPECT_EQ(printer.outputFileName().toStdString(), path.string()) << c.name;
    c.check(path);
  }
  if (reader >= 0) close(reader);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(platform::kTemporaryMark), std::string::npos)
        << entry.path();
}

// A PDF as its reader takes it: the offset after "startxref" at the end
// names where its table of objects begins.
bool WholePdf(const std::string& text) {
  // For a text ending "startxref\n1234\n%%EOF\n", the number after startxref is 1234, and the text
  // at offset 1234 must start with "xref".
  if (text.rfind("%PDF", 0) != 0) return false;
  const size_t end = text.rfind("%%EOF");
  const size_t start = text.rfind("startxref");
  if (end == std::string::npos || start == std::string::npos || start > end) return false;
  // Five skips "%%EOF", after which only line ends may follow.
  if (text.find_first_not_of("\r\n", end + 5) != std::string::npos) return false;
  // Nine skips "startxref"; strtoull passes over the line end before the number.
  const size_t offset = std::strtoull(text.c_str() + start + 9, nullptr, 10);
  return text.compare(offset, 4, "xref") == 0;
}

std::string Print(const fs::path& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  // Two hundred text lines give the PDF enough bulk that half its size is a real cut.
  return platform::ui::PrintThroughWriter(printer, [](QPrinter& target) {
    QPainter painter(&target);
    for (int i = 0; i < 200; ++i) painter.drawText(100, 100 + 50 * i, QString("line %1").arg(i));
  });
}

TEST(PrintedFile, APrintNotWrittenWholeLeavesTheNameAsItWas) {
  EnsureTestApplication();
  const fs::path folder = fs::path(TestScratch()) / "printed_file_cut";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A print without limits first, whose size sets the limit below and which must itself be whole.
  ASSERT_EQ(Print(folder / "measure.pdf"), "");
  const std::string whole = Text(folder / "measure.pdf");
  ASSERT_TRUE(WholePdf(whole)) << whole.size() << " bytes";
  fs::remove(folder / "measure.pdf");
  // A write beyond the limit fails with EFBIG, as in the programs.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  // TMPDIR's old value, or its absence, is kept so it can be put back after every case.
  const char* oldTemp = std::getenv("TMPDIR");
  const std::optional<std::string> keptTemp =
      oldTemp ? std::optional<std::string>(oldTemp) : std::nullopt;
  struct Case {
    const char* name;
    bool planted;  // a good print of before at the name
    std::function<void()> condition;
    std::string failure;  // empty: printed whole (the reason in the locale's words)
  };
  // A file size limit at half the PDF, a link to /dev/full whose writes fail with ENOSPC, and a
  // TMPDIR naming a folder that does not exist.
  const Case cases[] = {
      // Half the PDF may be written, in any file.
      {"limited.pdf", true,
       [&] {
         rlimit limit = oldLimit;
         // Any file write past half the measured size fails, so no file can take the whole PDF.
         limit.rlim_cur = whole.size() / 2;
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
       },
       std::string(": ") + platform::SystemReason(EFBIG)},
      {"full.pdf", false, [&] { fs::create_symlink("/dev/full", folder / "full.pdf"); },
       std::string(": ") + platform::SystemReason(ENOSPC)},
      // The print needs no temporary folder.
      {"no_temporary_folder.pdf", true, [&] { setenv("TMPDIR", (folder / "missing").c_str(), 1); },
       ""},
  };
  // Planted where a case asks for it; a failed print must leave exactly this text.
  const std::string good = "%PDF-1.4 a good print of before";
  for (const Case& c : cases) {
    const fs::path path = folder / c.name;
    if (c.planted) {
      ASSERT_TRUE(kor_test::WriteTestFile(path.string(), good));
    }
    c.condition();
    const std::string failure = Print(path);
    // The limit and TMPDIR are restored right after the print, before any check reads a file or
    // the next case begins.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    if (keptTemp)
      setenv("TMPDIR", keptTemp->c_str(), 1);
    else
      unsetenv("TMPDIR");
    EXPECT_EQ(failure, c.failure.empty() ? "" : path.string() + c.failure) << c.name;
    if (c.failure.empty()) {
      EXPECT_TRUE(WholePdf(Text(path))) << c.name;
    } else if (c.planted) {
      EXPECT_EQ(Text(path), good) << c.name;
    }
  }
  // SIGXFSZ gets back its earlier handling once all cases have run.
  std::signal(SIGXFSZ, oldSignal);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(platform::kTemporaryMark), std::string::npos)
        << entry.path();
}

}  // namespace
