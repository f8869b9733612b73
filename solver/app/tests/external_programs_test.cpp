// The editor and viewers started by the document: the program search, the
// arguments and working folder a program receives, the result file it is
// given, and the program that "D" mode keeps.

#include "solver/app/external_programs.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/services/solver_services.h"
#include "platform/paths.h"
#include "platform/text_lines.h"
#include "solver/app/solvix_doc.h"
#include "solver/app/tests/calculation_test_support.h"
#include "solver/core/calculation/rect_node.h"

namespace {

namespace fs = std::filesystem;
using kor::app::CSolvix_HDoc;

void WriteScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body;
  chmod(path.c_str(), 0755);
}

// PATH set for one test and put back afterwards.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 5000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return done();
}

// Children of this process that have ended but were not reaped (all its
// children when anyState).
int ZombieChildren(bool anyState = false) {
  int zombies = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::string stat;
    if (!platform::ReadWholeFile(entry.path().string() + "/stat", stat)) continue;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
        parent == getpid() && (anyState || state == 'Z'))
      ++zombies;
  }
  return zombies;
}

class ExternalPrograms : public kor::app::testing::CalculationFolderTest {
 protected:
  void SetUp() override {
    CalculationFolderTest::SetUp();
    // A task folder whose name a shell would take apart.
    taskFolder_ = root_ / "task \"one\" $(touch pwned); two";
    fs::create_directories(taskFolder_);
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl",
                  taskFolder_ / "straight_line.tpl");
    record_ = root_ / "record.txt";
    // Writes its working folder, its argument count and arguments, one a line.
    viewer_ = root_ / "stub viewer; $(x)";
    WriteScript(viewer_,
                "{ pwd; echo $#; for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                "> '" +
                    record_.string() + ".part'\nmv '" + record_.string() + ".part' '" +
                    record_.string() + "'\n");
  }

  std::unique_ptr<CSolvix_HDoc> LoadedDocument() {
    auto doc = std::make_unique<CSolvix_HDoc>(kor::core::MakeXModeCalculation(host_, settings_));
    doc->SetPathName((taskFolder_ / "straight_line.tpl").string());
    doc->ReadStepData();
    EXPECT_FALSE(doc->GetSolver().HasError()) << doc->GetSolverMessage();
    return doc;
  }

  std::vector<std::string> Recorded() {
    EXPECT_TRUE(WaitFor([&] { return fs::exists(record_); }));
    std::string text;
    platform::ReadWholeFile(record_.string(), text);
    fs::remove(record_);
    std::vector<std::string> lines;
    platform::ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
  }

  fs::path taskFolder_, record_, viewer_;
  kor::core::testing::RecordingHost host_;
  kor::core::RunSettings settings_;
};

// Before the first run the signal file does not exist: the viewer gets it
// new and empty, as its one argument, in the task's folder. Blanks, quotes,
// "$(...)" and ';' in the names arrive as they are.
TEST_F(ExternalPrograms, ViewerGetsTheNewSignalFileLiterallyInTheTaskFolder) {
  auto doc = LoadedDocument();
  const fs::path signal = taskFolder_ / "straight_line.t";
  ASSERT_FALSE(fs::exists(signal));
  ASSERT_EQ(doc->OpenSignalViewer(viewer_.string()), 1);
  EXPECT_TRUE(fs::exists(signal));
  EXPECT_EQ(fs::file_size(signal), 0u);
  const std::vector<std::string> lines = Recorded();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], taskFolder_.string());
  EXPECT_EQ(lines[1], "1");  // argv = {program, file}
  EXPECT_EQ(lines[2], viewer_.string());
  EXPECT_EQ(lines[3], signal.string());
  EXPECT_FALSE(fs::exists(taskFolder_ / "pwned"));
  EXPECT_FALSE(fs::exists(root_ / "pwned"));

  // The editor gets the task file, the other viewers their step files.
  ASSERT_EQ(doc->OpenInEditor(viewer_.string()), 1);
  EXPECT_EQ(Recorded().back(), doc->GetPathName());
  ASSERT_EQ(doc->OpenFieldsViewer(viewer_.string()), 1);
  EXPECT_EQ(Recorded().back(), (taskFolder_ / "straight_line.ex").string());
  ASSERT_EQ(doc->OpenSmatrixViewer(viewer_.string()), 1);
  EXPECT_EQ(Recorded().back(), (taskFolder_ / "straight_line.s").string());
}

// A task path without a folder part: the program starts in the current
// folder; without any path the editor gets the document's title.
TEST_F(ExternalPrograms, TaskWithoutFolderStartsInTheCurrentFolder) {
  CSolvix_HDoc doc(kor::core::MakeXModeCalculation(host_, settings_));
  const fs::path cwd = fs::current_path();
  fs::current_path(taskFolder_);
  doc.SetPathName("straight_line.tpl");
  ASSERT_EQ(doc.OpenInEditor(viewer_.string()), 1);
  fs::current_path(cwd);
  std::vector<std::string> lines = Recorded();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], taskFolder_.string());
  EXPECT_EQ(lines[3], "straight_line.tpl");
  doc.SetPathName("");
  doc.SetUntitledName("SolvixX1");
  ASSERT_EQ(doc.OpenInEditor(viewer_.string()), 1);
  lines = Recorded();
  EXPECT_EQ(lines[0], cwd.string());
  EXPECT_EQ(lines.back(), "SolvixX1");
}

// An existing result file is never opened for writing: one that cannot be
// read keeps its bytes.
TEST_F(ExternalPrograms, ExistingUnreadableResultFileKeepsItsBytes) {
  auto doc = LoadedDocument();
  const fs::path smatrix = taskFolder_ / "straight_line.s";
  std::ofstream(smatrix) << "earlier results\n";
  chmod(smatrix.c_str(), 0);
  ASSERT_EQ(doc->OpenSmatrixViewer(viewer_.string()), 1);
  Recorded();
  chmod(smatrix.c_str(), 0644);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(smatrix.string(), bytes));
  EXPECT_EQ(bytes, "earlier results\n");
}

// The search: the own folder, PATH entries in order (empty and relative
// ones skipped, folders and non-executable files passed over), the field
// viewer's Windows name, and names with '/' taken as they are.
TEST_F(ExternalPrograms, ResolvesProgramNames) {
  WriteScript(root_ / "a/tool", "");
  WriteScript(root_ / "b/tool", "");
  WriteScript(root_ / "b/Ornavux", "");
  WriteScript(root_ / "a/plain", "");
  chmod((root_ / "a/plain").c_str(), 0644);
  WriteScript(root_ / "b/plain", "");
  fs::create_directories(root_ / "a/folder");
  WriteScript(root_ / "b/folder", "");
  WriteScript(root_ / "cwd/tool", "");
  WriteScript(root_ / "cwd/only-here", "");
  const fs::path cwd = fs::current_path();
  fs::current_path(root_ / "cwd");
  const std::string a = (root_ / "a").string(), b = (root_ / "b").string();
  {
    ScopedPath path(".::cwd:" + a + ":" + b);
    struct Case {
      std::string name, expected;
    } cases[] = {
        {"tool", a + "/tool"},
        {"plain", b + "/plain"},
        {"folder", b + "/folder"},
        {"ornavu.exe", b + "/Ornavux"},
        {"ORNAVU.EXE", b + "/Ornavux"},
        {"only-here", ""},
        {"tool.exe", ""},  // no ".exe" games either way
        {"", ""},
        {b + "/tool", b + "/tool"},
        {root_.string() + "/missing/tool", ""},
        // The test program's own folder comes before PATH.
        {fs::path(platform::ExecutablePath()).filename().string(), platform::ExecutablePath()},
    };
    for (const Case& c : cases)
      EXPECT_EQ(kor::app::ResolveProgramPath(c.name), c.expected) << c.name;
  }
  fs::current_path(cwd);

  // A missing program starts nothing.
  auto doc = LoadedDocument();
  EXPECT_EQ(doc->OpenSignalViewer((root_ / "missing/viewer").string()), 0);
  EXPECT_EQ(doc->OpenInEditor(""), 0);
}

// A program named relative to a current folder whose path cannot be told
// (longer than the kernel gives, below a folder that may be searched but
// not read): nothing is started, nothing is thrown. Root reads any folder:
// the call then runs as nobody.
TEST_F(ExternalPrograms, ARelativeProgramWithoutACurrentPathStartsNothing) {
  const fs::path cwd = fs::current_path();
  const std::string level(200, 'd');
  ASSERT_EQ(chdir(root_.c_str()), 0);
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(mkdir(level.c_str(), 0755), 0);
    ASSERT_EQ(chdir(level.c_str()), 0);
  }
  ASSERT_EQ(mkdir("sub", 0755), 0);
  std::ofstream("sub/tool") << "#!/bin/sh\n";
  ASSERT_EQ(chmod("sub/tool", 0755), 0);
  ASSERT_EQ(chmod((root_ / level).c_str(), 0311), 0);
  const auto startTool = [this] {
    CSolvix_HDoc doc(kor::core::MakeXModeCalculation(host_, settings_));
    doc.SetPathName((taskFolder_ / "straight_line.tpl").string());
    try {
      return doc.OpenInEditor("sub/tool") == 0 ? 0 : 1;
    } catch (...) {
      return 2;
    }
  };
  int result = -1;
  if (geteuid() == 0) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      _exit(startTool());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    result = WEXITSTATUS(status);
  } else {
    result = startTool();
  }
  EXPECT_EQ(result, 0) << "1: started, 2: thrown, 3: not made nobody";
  fs::current_path(cwd);
  ASSERT_EQ(chmod((root_ / level).c_str(), 0755), 0);
  EXPECT_EQ(std::system(("rm -rf '" + (root_ / level).string() + "'").c_str()), 0);
}

// Programs started outside "D" mode are reaped when they end.
TEST_F(ExternalPrograms, OrdinaryStartsLeaveNoZombie) {
  auto doc = LoadedDocument();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(doc->OpenSignalViewer("/bin/true"), 1);
  // No zombie while a child still runs proves nothing: wait until no child
  // is left at all, which an unreaped one never is.
  EXPECT_TRUE(WaitFor([] { return ZombieChildren(true) == 0; }));
  EXPECT_EQ(kor::GetViewerProcess().processHandle, -1);
}

// "D" mode keeps the last started program; the one kept before is let go
// (and reaped), and ending the kept one terminates and reaps it.
TEST_F(ExternalPrograms, ViewerSyncModeKeepsTheLastStartedProgram) {
  kor::SetViewerSyncMode();
  auto doc = LoadedDocument();
  WriteScript(root_ / "sleeper", "exec sleep 30\n");
  ASSERT_EQ(doc->OpenFieldsViewer((root_ / "sleeper").string()), 1);
  const kor::ViewerProcessInfo first = kor::GetViewerProcess();
  ASSERT_GE(first.processHandle, 0);
  kill(first.processId, SIGTERM);
  ASSERT_EQ(doc->OpenFieldsViewer((root_ / "sleeper").string()), 1);
  const kor::ViewerProcessInfo second = kor::GetViewerProcess();
  EXPECT_NE(second.processId, first.processId);
  EXPECT_TRUE(WaitFor([&] { return !fs::exists("/proc/" + std::to_string(first.processId)); }));

  kor::app::EndKeptViewerProcess();
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(second.processId)));
  EXPECT_EQ(kor::GetViewerProcess().processHandle, -1);
  EXPECT_EQ(ZombieChildren(), 0);
}

}  // namespace
