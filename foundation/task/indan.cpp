// CKorVXH_Indan: taking a task file — its folder, the temporary name and the
// preprocessing — and the life of the temporary file.

#include "foundation/task/indan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/preprocessor/preprocessor.h"
#include "platform/broken_pipe_signal.h"
#include "platform/c_locale.h"
#include "platform/forced_end_files.h"
#include "platform/program_file_removal.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace kor {

using platform::FormatC;

namespace {

// Put into every temporary name between the task's file name and the process id.
constexpr const char* kTempMark = "~$Prepr$~";

// The system's temporary folder without trailing slashes (a root "/" stays "/"); "/tmp" when the
// library reports an error or an empty path. ChooseTemporaryName appends "/" and the name.
std::string TemporaryFolder() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec || folder.empty()) return "/tmp";
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

CKorVXH_Indan::CKorVXH_Indan() = default;

// Reset closes the text and deletes the temporary file, so no preprocessed text outlives the
// model.
CKorVXH_Indan::~CKorVXH_Indan() {
  Reset();
}

void CKorVXH_Indan::Reset() {
  output_.Reset();
  param_.Reset();
  step_ = 0;
  error_.Clear();
  ClosePreprFile();
  RemoveTemporaryFile();
  stepOffsets_.clear();
  sources_.clear();
  countedSteps_ = -1;
  taskFolder_.clear();
  taskFileName_.clear();
}

void CKorVXH_Indan::Fail(const std::string& text) {
  if (!error_.IsError()) error_.SetErrorString(text);
}

// The descriptor is closed before the file is removed; the name is cleared so a second call
// removes nothing.
void CKorVXH_Indan::RemoveTemporaryFile() {
  CloseTextDescriptor();
  if (!tempFileName_.empty())
    platform::RemoveProgramFile(tempFileName_, platform::files::kPreprocessedTask);
  tempFileName_.clear();
  // Only once the file is gone: a forced end meanwhile removes it too.
  platform::ForgetForForcedEnd(forcedEndSlot_);
  forcedEndSlot_ = -1;
}

void CKorVXH_Indan::CloseTextDescriptor() {
  if (textFd_ >= 0) close(textFd_);
  textFd_ = -1;
}

// Called at the end of SetTaskFile: after any error the half-written or finished text is closed
// and deleted at once.
void CKorVXH_Indan::DropTextAfterError() {
  if (!error_.IsError()) return;
  ClosePreprFile();
  RemoveTemporaryFile();
}

void CKorVXH_Indan::SetTaskFileText(const char* taskFile) {
  SetTaskFile(taskFile ? std::string(taskFile) : std::string());
}

// Status-change time in nanoseconds, e.g. 5 s and 7 ns give 5000000007. On a failing stat the
// stamp keeps its earlier contents.
bool CKorVXH_Indan::StampOf(const std::string& path, SourceStamp& stamp) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  stamp.path = path;
  stamp.identity = platform::FileIdentity::Of(st);
  stamp.changedNs = st.st_ctim.tv_sec * int64_t{1000000000} + st.st_ctim.tv_nsec;
  return true;
}

// Reuse needs the same non-empty name, a recorded source list and a temporary file that still
// exists. Any source that can no longer be stat'ed or whose identity or change time differs forces
// a new preprocessing. On success it resets like Reset but keeps the text, its name, the folder,
// sources_, the step offsets and the count.
bool CKorVXH_Indan::ReuseText(const std::string& taskFile) {
  if (taskFile.empty() || taskFile != taskFileName_ || sources_.empty() || tempFileName_.empty())
    return false;
  SourceStamp now;
  for (const SourceStamp& source : sources_) {
    if (!StampOf(source.path, now) || !(now == source)) return false;
  }
  if (!StampOf(tempFileName_, now)) return false;
  output_.Reset();
  param_.Reset();
  step_ = 0;
  error_.Clear();
  ClosePreprFile();
  return true;
}

void CKorVXH_Indan::SetTaskFile(const std::string& taskFile) {
  if (ReuseText(taskFile)) return;
  Reset();
  bool notRegular = false;
  // Opened only to see that the file is a readable regular file; the handle is closed at once.
  std::FILE* probe = platform::OpenRegularFile(taskFile, &notRegular);
  if (probe == nullptr) {
    // errno is saved before stat can overwrite it.
    const int reason = errno;
    struct stat st {};
    // A path that exists but is neither a regular file nor a folder gets its own message; a folder
    // falls through to the length or system-reason messages.
    if (notRegular && stat(taskFile.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      Fail(FormatC("can't open file %s: not a regular file", taskFile.c_str()));
    else if (taskFile.size() > kMaxTaskTempPathLength)
      Fail(FormatC("can't open file %s: the path is %d characters long, at most %d are supported",
                   taskFile.c_str(), static_cast<int>(taskFile.size()),
                   static_cast<int>(kMaxTaskTempPathLength)));
    else
      Fail(platform::WithSystemReason(FormatC("can't open file %s", taskFile.c_str()), reason));
    return;
  }
  std::fclose(probe);
  taskFileName_ = taskFile;
  SetTaskFolder();
  // Preprocessing runs only when the folder was set without error and a temporary file was
  // created.
  if (!error_.IsError() && ChooseTemporaryName()) Preprocess();
  DropTextAfterError();
}

void CKorVXH_Indan::SetTaskFolder() {
  if (taskFileName_.size() > kMaxTaskFileNameLength) {
    Fail(FormatC("very long file name %s", taskFileName_.c_str()));
    return;
  }
  std::error_code ec;
  // When absolute fails, the name is used as given. "/a/b/../t.tpl" normalises to "/a/t.tpl" and
  // gives the folder "/a"; "/t.tpl" gives "/", which the loop empties to "".
  std::filesystem::path full = std::filesystem::absolute(taskFileName_, ec);
  if (ec) full = taskFileName_;
  full = full.lexically_normal();
  std::string folder = full.parent_path().string();
  if (!full.has_parent_path()) folder.clear();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  taskFolder_ = folder;
}

bool CKorVXH_Indan::ChooseTemporaryName() {
  const std::string folder = TemporaryFolder();
  const std::string base = std::filesystem::path(taskFileName_).filename().string();
  const unsigned long pid = static_cast<unsigned long>(getpid());
  // The unique part "XXXXXX" keeps two models of one process apart; a
  // path beyond the limit loses the task's name first.
  std::string pattern = FormatC("%s/%s%s%lu-XXXXXX", folder.c_str(), base.c_str(), kTempMark, pid);
  // A base name long enough to push the pattern past the limit is dropped, leaving e.g.
  // "/tmp/~$Prepr$~1234-XXXXXX".
  if (pattern.size() > kMaxTaskTempPathLength)
    pattern = FormatC("%s/%s%lu-XXXXXX", folder.c_str(), kTempMark, pid);
  if (pattern.size() > kMaxTaskTempPathLength) {
    Fail(
        FormatC("the path to the task is too long: the temporary file %s needs %lu characters, at "
                "most %d are "
                "supported; move the task to a shorter folder",
                pattern.c_str(), static_cast<unsigned long>(pattern.size()),
                static_cast<int>(kMaxTaskTempPathLength)));
    return false;
  }
  // mkstemp makes the file no other model or process can have chosen,
  // readable by this user only: it receives the whole task.
  textFd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (textFd_ < 0) {
    Fail(platform::WithSystemReason(FormatC("Can't open prepr file %s", pattern.c_str()), errno));
    return false;
  }
  // mkostemp has replaced the six X in pattern, so it now holds the real name.
  tempFileName_ = pattern;
  // Registered right after creation, so a forced end from here on deletes the file;
  // RemoveTemporaryFile gives the slot up.
  forcedEndSlot_ = platform::KeepForForcedEnd(tempFileName_.c_str());
  return true;
}

void CKorVXH_Indan::Preprocess() {
  ShowPane0("Load prepr.");
  // Either path past the preprocessor's limit fails before any run, so preprocessRuns_ counts only
  // real runs.
  if (taskFileName_.size() > kMaxPreprocPathLength ||
      tempFileName_.size() > kMaxPreprocPathLength) {
    Fail(
        "The path of the task is too long for the preprocessor (more than 511 characters): move "
        "the task to a "
        "shorter folder");
  } else {
    CKorLibError message;
    std::vector<std::string> filesRead;
    std::string text;
    ++preprocessRuns_;
    // Into the file reserved for it: no other name of the text ever exists.
    if (!PreprocessTaskText(taskFileName_, taskFolder_, text, message, &filesRead)) {
      Fail(message.GetText());
    } else if (!platform::WriteAllWithoutBrokenPipeSignal(textFd_, text.data(), text.size()) ||
               close(std::exchange(textFd_, -1)) != 0) {
      Fail(FormatC("can't write file %s", tempFileName_.c_str()));
    } else {
      // sources_ becomes the stamps of every file read. A file that can't be stamped empties it,
      // and ReuseText then never reuses this text.
      sources_.clear();
      SourceStamp stamp;
      for (const std::string& path : filesRead) {
        if (!StampOf(path, stamp)) {
          sources_.clear();  // a file gone meanwhile: no reuse
          break;
        }
        sources_.push_back(stamp);
      }
    }
  }
  // Also closes the descriptor on the failure paths; the file itself is deleted later by
  // DropTextAfterError.
  CloseTextDescriptor();
  ShowPane0("UnLoad prepr.");
}

}  // namespace kor
