// Both solver programs with something else than a plain file at the names of
// their results (signal file, frames, topology, calculation-time report):
// every row ends with its RESULT line in bounded time, the file at the name
// is written or refused as every result is, and nothing planted is removed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::ReadText;
using kor::app::testing::RunSolver;
using kor::app::testing::SolverRun;

// lstat classifies a link itself, not its target. The S_IFMT mask keeps only the type bits: a FIFO
// gives S_IFIFO, a link to one gives S_IFLNK. For that reason the linked cases check the target's
// name and the link separately.
bool IsKind(const fs::path& path, mode_t kind) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Reads a FIFO from before the run until its writer closes it (at most 60 s).
class FifoReader {
 public:
  explicit FifoReader(const fs::path& fifo) {
    // O_NONBLOCK makes the open return at once instead of waiting for a writer. The reader thus
    // exists before the run, and the solver's open for writing finds a reader.
    fd_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(fd_, 0) << fifo;
    thread_ = std::thread([this] {
      // The loop ends at the 60 s deadline even if no writer ever comes.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool writerSeen = false;
      char buffer[65536];
      while (std::chrono::steady_clock::now() < end) {
        // With no writer attached, read returns 0, so 0 means the end only after data has been
        // seen. Before that, and on -1 (no data yet), the thread sleeps 2 ms and retries.
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
          text_.append(buffer, static_cast<size_t>(n));
          writerSeen = true;
        } else if (n == 0 && writerSeen) {
          break;  // the writer has closed it
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      }
    });
  }
  // The thread is joined before fd_ and text_ are destroyed.
  ~FifoReader() { Finish(); }
  // This may be called twice, from a case's check and again from the destructor. The second join
  // is skipped, and fd_ is set to -1 so the descriptor is closed once.
  const std::string& Finish() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return text_;
  }

 private:
  int fd_ = -1;
  std::string text_;
  std::thread thread_;
};

class ResultNames : public kor::app::testing::ProcessFolderTest {
 protected:
  // A fresh folder with the task of program: the matched line for kor_vxx
  // (signal file, frames, topology and S-matrix), the cavity for kor_vxh
  // (signal file, frames and topology).
  fs::path Folder(const std::string& name, bool hMode) {
    const fs::path folder = folder_ / name;
    fs::create_directories(folder);
    // kor_vxh runs the cavity and kor_vxx the matched line. Their base names, h_cavity and
    // matched_line, give every result name used in the cases.
    const char* task = hMode ? "h_mode/h_cavity.tpl" : "matched_line.tpl";
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / task, folder / fs::path(task).filename());
    return folder;
  }
};

// One planted layout with what the run must show: the exit code, a piece of console text, and a
// check of the folder afterwards.
struct Case {
  const char* name;
  bool hMode;
  // True where the layout needs mknod. The case is skipped unless the effective user is root.
  bool needsRoot;
  // Adds /Time to the arguments so that the calculation-time report is written.
  bool timeReport;
  // Plants the files; may return a reader that must be running during the run.
  std::function<std::unique_ptr<FifoReader>(const fs::path& folder)> plant;
  int exitCode;
  std::string text;  // on the console
  std::function<void(const fs::path& folder, FifoReader* reader)> check;
};

TEST_F(ResultNames, EveryResultGoesByTheRuleOfResultFiles) {
  const std::string signalHead = "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 ";
  const std::string frameHead = "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 ";
  // The console's reason for a FIFO that no process has open for reading.
  const std::string noReader = ": not a regular file (a FIFO that nobody reads)";
  const Case cases[] = {
      {"x_signal_fifo_without_reader", false, false, false,
       [](const fs::path& folder) {
         // Nobody reads this FIFO. The run must end with code 2 and leave the FIFO in place.
         EXPECT_EQ(mkfifo((folder / "matched_line.t").c_str(), 0600), 0);
         return nullptr;
       },
       2, "matched_line.t" + noReader,
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "matched_line.t", S_IFIFO));
       }},
      {"h_signal_fifo_behind_a_link_without_reader", true, false, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
         // The relative target "pipe" resolves inside the same folder.
         fs::create_symlink("pipe", folder / "h_cavity.t");
         return nullptr;
       },
       2, "h_cavity.t" + noReader,
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "pipe", S_IFIFO));
         EXPECT_TRUE(fs::is_symlink(folder / "h_cavity.t"));
       }},
      // The reader gets the whole signal file; no S-matrix can be made of
      // what it took, which the run says.
      {"x_signal_fifo_with_reader", false, false, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "matched_line.t").c_str(), 0600), 0);
         return std::make_unique<FifoReader>(folder / "matched_line.t");
       },
       2, "matched_line.t}: not a regular file",
       [signalHead](const fs::path&, FifoReader* reader) {
         const std::string& got = reader->Finish();
         EXPECT_EQ(got.rfind(signalHead, 0), 0u) << got.substr(0, 80);
         // The size bound shows the reader took far more than the head line.
         EXPECT_GT(got.size(), 100000u);
       }},
      {"h_signal_fifo_with_reader", true, false, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "h_cavity.t").c_str(), 0600), 0);
         return std::make_unique<FifoReader>(folder / "h_cavity.t");
       },
       0, "RESULT 0: OK - all steps are calculated",
       [signalHead](const fs::path&, FifoReader* reader) {
         const std::string& got = reader->Finish();
         EXPECT_EQ(got.rfind(signalHead, 0), 0u) << got.substr(0, 80);
         EXPECT_GT(got.size(), 10000u);
       }},
      // A signal file linked to a null device (ours): the lines vanish, the
      // device stays; kor_vxx says that no S-matrix comes of it.
      {"x_signal_null_device", false, true, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         fs::create_symlink("null", folder / "matched_line.t");
         return nullptr;
       },
       2, "matched_line.t}: not a regular file",
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "null", S_IFCHR));
         EXPECT_TRUE(fs::is_symlink(folder / "matched_line.t"));
       }},
      {"h_signal_null_device", true, true, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mknod((folder / "h_cavity.t").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return nullptr;
       },
       0, "RESULT 0: OK - all steps are calculated",
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "h_cavity.t", S_IFCHR));
       }},
      {"x_signal_file_a_folder", false, false, false,
       [](const fs::path& folder) {
         // A folder with a child sits at the signal name. The child must survive, so nothing
         // planted is removed.
         fs::create_directories(folder / "matched_line.t" / "kept");
         return nullptr;
       },
       2, "matched_line.t: not a regular file",
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(fs::exists(folder / "matched_line.t" / "kept"));
       }},
      // Links into another folder: written through, the links stay; the old
      // frame and topology there are replaced by this run's.
      {"x_results_linked_into_another_folder", false, false, false,
       [](const fs::path& folder) {
         fs::create_directories(folder / "kept");
         for (const char* ext : {".t", ".ex", ".tt"}) {
           const std::string name = std::string("matched_line") + ext;
           // Each result name is a link to a file in "kept" that holds "old". The check expects
           // result heads in those targets, and the links still in place.
           EXPECT_TRUE(kor_test::WriteTestFile((folder / "kept" / name).string(), "old"));
           fs::create_symlink(fs::path("kept") / name, folder / name);
         }
         return nullptr;
       },
       0, "RESULT 0: OK - all steps are calculated",
       [signalHead, frameHead](const fs::path& folder, FifoReader*) {
         for (const char* ext : {".t", ".ex", ".tt"})
           EXPECT_TRUE(fs::is_symlink(folder / (std::string("matched_line") + ext))) << ext;
         EXPECT_EQ(ReadText(folder / "kept" / "matched_line.t").rfind(signalHead, 0), 0u);
         EXPECT_EQ(ReadText(folder / "kept" / "matched_line.ex").rfind(frameHead, 0), 0u);
         EXPECT_EQ(
             ReadText(folder / "kept" / "matched_line.tt").rfind("#KOR_TopologyOutputFile", 0), 0u);
       }},
      {"x_frame_fifo_without_reader", false, false, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "matched_line.ex").c_str(), 0600), 0);
         return nullptr;
       },
       2, "matched_line.ex" + noReader,
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "matched_line.ex", S_IFIFO));
       }},
      {"h_topology_block_device", true, true, false,
       [](const fs::path& folder) {
         EXPECT_EQ(mknod((folder / "h_cavity.tt").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
         return nullptr;
       },
       2, "h_cavity.tt: not a regular file",
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "h_cavity.tt", S_IFBLK));
       }},
      {"x_report_fifo_without_reader", false, false, true,
       [](const fs::path& folder) {
         // A refused report only warns: the run still ends with code 0.
         EXPECT_EQ(mkfifo((folder / "matched_line.timing_X_linux64.txt").c_str(), 0600), 0);
         return nullptr;
       },
       0, "WARNING: can't write matched_line.timing_X_linux64.txt" + noReader,
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "matched_line.timing_X_linux64.txt", S_IFIFO));
       }},
      {"h_report_block_device_behind_a_link", true, true, true,
       [](const fs::path& folder) {
         EXPECT_EQ(mknod((folder / "disk").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
         fs::create_symlink("disk", folder / "h_cavity.timing_H_linux64.txt");
         return nullptr;
       },
       0, "WARNING: can't write h_cavity.timing_H_linux64.txt: not a regular file",
       [](const fs::path& folder, FifoReader*) {
         EXPECT_TRUE(IsKind(folder / "disk", S_IFBLK));
         EXPECT_TRUE(fs::is_symlink(folder / "h_cavity.timing_H_linux64.txt"));
       }},
      {"h_report_fifo_with_reader", true, false, true,
       [](const fs::path& folder) {
         EXPECT_EQ(mkfifo((folder / "h_cavity.timing_H_linux64.txt").c_str(), 0600), 0);
         return std::make_unique<FifoReader>(folder / "h_cavity.timing_H_linux64.txt");
       },
       0, "RESULT 0: OK - all steps are calculated",
       [](const fs::path&, FifoReader* reader) {
         EXPECT_NE(reader->Finish().find(" KOR Zedud - calculation time report"),
                   std::string::npos);
       }},
  };
  for (const Case& c : cases) {
    // The skip is printed so that a run without root shows which cases did not run.
    if (c.needsRoot && geteuid() != 0) {
      std::printf("%s skipped: mknod needs root\n", c.name);
      continue;
    }
    const fs::path folder = Folder(c.name, c.hMode);
    // Most plants return nullptr. A returned reader is kept alive across the run and handed to the
    // check.
    std::unique_ptr<FifoReader> reader = c.plant(folder);
    SolverRun run;
    run.program = c.hMode ? KOR_VXH_PATH : KOR_VXX_PATH;
    run.args = {"/Ar", c.hMode ? "h_cavity.tpl" : "matched_line.tpl"};
    // The result is {"/Ar", "/Time", task}.
    if (c.timeReport) run.args.insert(run.args.begin() + 1, "/Time");
    run.timeoutSeconds = 60;
    const ProcessResult r = RunSolver(run, folder);
    // A timeout stops the whole loop, not just this case.
    ASSERT_FALSE(r.timedOut) << c.name << "\n" << r.output;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
    const std::string program = c.hMode ? "[kor_vxh] " : "[kor_vxx] ";
    EXPECT_NE(r.output.find(program + "RESULT " + std::to_string(c.exitCode) + ": "),
              std::string::npos)
        << c.name << "\n"
        << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.name << "\n" << r.output;
    c.check(folder, reader.get());
    // No name in the folder may still carry the temporary mark after the run.
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(platform::kTemporaryMark), std::string::npos)
          << entry.path();
  }
}

// The frames are removed at each step's start and made anew: the new frame
// and topology keep the mode, owner and group of the files they replace,
// also at a link's file in another folder, so a private result stays
// private.
TEST_F(ResultNames, NewFramesKeepTheModeOwnerAndGroupOfTheOldOnes) {
  constexpr unsigned kNobody = 65534;
  // Without root no chown is made, and only the mode is checked.
  const bool root = geteuid() == 0;
  struct Layout {
    const char* name;
    bool hMode;
    bool linked;  // the names are links into the folder "kept"
  } layouts[] = {{"x_private_frames", false, false},
                 {"h_private_frames", true, false},
                 {"x_private_frames_behind_links", false, true}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    const fs::path folder = Folder(l.name, l.hMode);
    const std::string task = l.hMode ? "h_cavity" : "matched_line";
    fs::create_directories(folder / "kept");
    std::vector<fs::path> files;
    for (const char* ext : {".ex", ".tt"}) {
      const fs::path name = folder / (task + ext);
      // In the linked layout, file is the target in "kept" and name is the link to it. The mode
      // and owner are set and checked on the target.
      const fs::path file = l.linked ? folder / "kept" / (task + ext) : name;
      ASSERT_TRUE(kor_test::WriteTestFile(file.string(), "old"));
      if (l.linked) fs::create_symlink(fs::path("kept") / (task + ext), name);
      ASSERT_EQ(chmod(file.c_str(), 0640), 0);
      if (root) {
        ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
      }
      files.push_back(file);
    }
    SolverRun run;
    run.program = l.hMode ? KOR_VXH_PATH : KOR_VXX_PATH;
    run.args = {"/Ar", task + ".tpl"};
    run.timeoutSeconds = 60;
    const ProcessResult r = RunSolver(run, folder);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const fs::path& file : files) {
      struct stat st {};
      // lstat on file looks at the target itself. A link left at the target's place would fail
      // S_ISREG.
      ASSERT_EQ(lstat(file.c_str(), &st), 0) << file;
      EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
      EXPECT_NE(ReadText(file), "old") << file;
      // 07777 keeps the permission bits together with setuid, setgid and sticky, so any extra bit
      // fails the comparison with 0640.
      EXPECT_EQ(st.st_mode & 07777, 0640u) << file;
      if (root) {
        EXPECT_EQ(st.st_uid, kNobody) << file;
        EXPECT_EQ(st.st_gid, kNobody) << file;
      }
    }
    // The links at the result names must still be links after their targets were replaced.
    if (l.linked) {
      EXPECT_TRUE(fs::is_symlink(folder / (task + ".ex")));
      EXPECT_TRUE(fs::is_symlink(folder / (task + ".tt")));
    }
  }
}

}  // namespace
