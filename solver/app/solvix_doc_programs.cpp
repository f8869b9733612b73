/*
 * Starts external programs for the document's task: the editor on the task file, and viewers on a
 * given file or on the current step's result files, which are first created empty when absent.
 * StartProgram resolves the program to an absolute path, because the child starts in the task's
 * folder. It then either starts the program detached or, in viewer-sync mode, keeps it as the
 * viewer process in place of the one kept before.
 */
#include <filesystem>
#include <system_error>

#include "foundation/services/solver_services.h"
#include "platform/paths.h"
#include "platform/process_start.h"
#include "solver/app/external_programs.h"
#include "solver/app/solvix_doc.h"

namespace kor::app {

namespace {

// The folder part of path; empty (the current folder) when it has none.
std::string FolderOf(const std::string& path) {
  // "/a/t.tpl" gives "/a", "/t.tpl" gives "/", and "t.tpl" gives the empty string.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string CSolvix_HDoc::GetTitle() const {
  if (path_.empty()) return untitledName_;
  // "/a/t.tpl" gives "t.tpl"; a path without a slash is its own title.
  const size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

int CSolvix_HDoc::StartProgram(const std::string& program, const std::string& file) {
  std::string resolved = ResolveProgramPath(program);
  if (resolved.empty()) return 0;
  // The child changes to the task's folder first: a relative name is the
  // one found here.
  if (!platform::IsAbsolutePath(resolved)) {
    // Without a current folder (removed under the program) the name finds
    // nothing: not started.
    std::error_code error;
    resolved = std::filesystem::absolute(resolved, error).string();
    if (error) return 0;
  }
  const std::vector<std::string> argv = {resolved, file};
  const std::string folder = FolderOf(path_);
  std::string reason;
  if (!IsViewerSyncMode()) return platform::StartDetachedProcess(argv, folder, reason) ? 1 : 0;
  platform::KeptProcess started;
  if (!platform::StartKeptProcess(argv, folder, started, reason)) return 0;
  // The new process is stored before the one kept before is released, so the stored viewer process
  // names the last one started.
  const ViewerProcessInfo before = GetViewerProcess();
  StoreViewerProcess({started.pid, started.pidfd});
  platform::KeptProcess replaced{before.processId, before.processHandle};
  platform::ReleaseKeptProcess(replaced);
  return 1;
}

int CSolvix_HDoc::StartViewer(const std::string& viewer, const std::string& file) {
  // An empty file name falls back to the title, which for a document without a path is its
  // untitled name.
  return StartProgram(viewer, file.empty() ? GetTitle() : file);
}

int CSolvix_HDoc::StartEditor(const std::string& editor) {
  return StartProgram(editor, path_.empty() ? GetTitle() : path_);
}

int CSolvix_HDoc::OpenResultInViewer(const std::string& viewer, const std::string& file) {
  // The viewer always gets an existing file, even before a step has written one.
  CreateResultFileIfAbsent(file);
  return OpenInViewer(viewer, file);
}

int CSolvix_HDoc::OpenSignalViewer(const std::string& viewer) {
  return OpenResultInViewer(viewer, solver_->GetOutput()->GetSignalFileName());
}

int CSolvix_HDoc::OpenFieldsViewer(const std::string& viewer) {
  return OpenResultInViewer(viewer, solver_->GetOutput()->GetFieldFileName());
}

int CSolvix_HDoc::OpenSmatrixViewer(const std::string& viewer) {
  return OpenResultInViewer(viewer, solver_->GetOutput()->GetSMatrixFileName());
}

int CSolvix_HDoc::OpenPatternViewer(const std::string& viewer) {
  return OpenResultInViewer(viewer,
                            solver_->GetOutput()->GetFieldIntegrated()->GetPatternFileName());
}

}  // namespace kor::app
