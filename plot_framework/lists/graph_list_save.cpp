#include "platform/c_locale.h"
#include "platform/paths.h"
#include "platform/system_reason.h"
#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/list_extra_lines.h"
#include "plot_framework/lists/list_file_stamp.h"
#include "plot_framework/lists/list_file_text.h"
#include "plot_framework/lists/list_key_lines.h"
#include "plot_framework/lists/list_line.h"
#include "plot_framework/lists/list_paths.h"

namespace kor {

using platform::FormatC;

namespace {
constexpr const char* kAddedFileComment = "!New S_Matrix file was add.";
constexpr int kSaveAttempts = 3;
}  // namespace

bool GraphListDocument::ListChangedOnDisk() const {
  return listHeld_ && !listUnwritten_ && platform::FileIdentity::OfName(path_) != listStamp_;
}

int GraphListDocument::SaveParameters() {
  if (!listHeld_) return kListNotHeld;
  if (platform::FileIdentity::OfName(path_) != listStamp_) return kListChangedOnDisk;
  return WriteList(true);
}

void GraphListDocument::ExplainListChangedOnDisk() {
  const char* const format =
      !platform::FileIdentity::OfName(path_)
          ? "%s is gone (removed or moved); the window keeps the changes until it is back, "
            "or Save As saves them"
      : !IsGraphList(path_, flavour_.signature)
          ? "%s is empty or no list now; the window keeps the changes until it reads as a list "
            "again, or Save As saves them"
          : "%s changed on disk since it was read";
  saveErrorText_ = FormatC(format, path_.c_str());
}

int GraphListDocument::SaveAs(const std::string& path) {
  // The list itself, perhaps spelled another way (a linked folder, a hard
  // link): a plain save, with its guards against writing over lines that
  // were never read.
  if (path == path_ || IsSameFile(path, path_)) {
    const int result = SaveParameters();
    if (result == kListNotHeld)
      saveErrorText_ =
          FormatC("%s did not load whole: writing it would drop what was not read", path_.c_str());
    else if (result == kListChangedOnDisk)
      ExplainListChangedOnDisk();
    return result;
  }
  const std::string previous = path_;
  std::vector<std::string> names;
  for (const GraphRecord& graph : graphs_) names.push_back(graph.TFileName);
  const bool held = listHeld_;
  const bool unwritten = listUnwritten_;
  path_ = path;
  RebaseRelativeNames(previous);
  // The user chose to replace what is there; the document's own extra lines
  // go with it, never those of the file replaced.
  listHeld_ = true;
  listUnwritten_ = false;
  const int result = WriteList(false);
  if (result != kSaved) {
    // Nothing was written there: the document stays on its old file.
    path_ = previous;
    for (size_t i = 0; i < names.size(); ++i) graphs_[i].TFileName = std::move(names[i]);
    listHeld_ = held;
    listUnwritten_ = unwritten;
  }
  return result;
}

int GraphListDocument::WriteList(bool guarded) {
  // Lines the save does not change stay as the list has them: the
  // signature's (with a note or text behind it), keys that still give their
  // values (or their part of them, the rest unchanged), graph lines whose
  // graphs still give what was read of them.
  const bool signatureRead =
      !listLines_.empty() && IsSignatureLine(listLines_.front(), flavour_.signature);
  const std::string signature = signatureRead ? listLines_.front() : flavour_.signature;
  std::vector<std::string> lines = {signature, "!Graphics parameters"};
  const std::vector<std::string> block = FormatParameterBlock(params_, flavour_.extraKeys);
  const std::vector<std::string> keyLines =
      KeyLinesToWrite(params_, flavour_.extraKeys, listLines_, listKeys_);
  lines.insert(lines.end(), keyLines.begin(), keyLines.end());
  for (std::string& line :
       DataHeaderLines(path_, flavour_.dataHeaderLine3, flavour_.dataHeaderLine4)) {
    lines.push_back(std::move(line));
  }
  for (GraphRecord& graph : graphs_) {
    if (graph.KeepsListedLine()) {
      lines.push_back(graph.ListedLine);
      continue;
    }
    // The file never keeps an error text; the legend goes on showing it.
    std::string line = FormatGraphLine(graph.SavedLine());
    if (!graph.LineComment.empty()) line += " " + graph.LineComment;
    lines.push_back(std::move(line));
  }
  // The user's comments and keys of other tools stay where they were.
  const ListLineKinds kinds{flavour_.signature,
                            {"!Graphics parameters", "!Graphics data", flavour_.dataHeaderLine3,
                             flavour_.dataHeaderLine4, kAddedFileComment},
                            "!file name : "};
  lines = KeepExtraLines(listLines_, lines, kinds);
  bool writeFailed = false;
  ListFileStamp written;
  ListFileGuard guard{listStamp_};
  std::string reason;
  std::string text = listByteOrderMark_ ? kListByteOrderMark : "";
  text += JoinListLines(lines);
  if (!ReplaceListFile(path_, flavour_.files.saved, text, writeFailed, &written,
                       guarded ? &guard : nullptr, &reason)) {
    if (guard.changedOnDisk) return kListChangedOnDisk;
    saveErrorText_ = (writeFailed ? FormatC("when write in data file %s", path_.c_str())
                                  : FormatC("when open file for write %s", path_.c_str())) +
                     ": " + reason;
    return kSaveFailed;
  }
  saveErrorText_.clear();
  listLines_ = std::move(lines);
  listStamp_ = written;
  listUnwritten_ = false;
  listKeys_ = block;
  std::string mirror;
  for (const std::string& line : block) mirror += line + '\x01';
  profile_.WriteString(flavour_.mirrorSection, flavour_.mirrorEntry, mirror);
  return kSaved;
}

int GraphListDocument::AddDataFile(const std::string& dataPath) {
  const std::string relative = MakeRelativePath(path_, dataPath);
  const std::string forward = platform::ForwardSlashes(relative);
  const std::string bare = forward.substr(forward.rfind('/') + 1);
  // Another program writing the list between the read and the rename: read
  // again, so that its lines stay.
  std::string reason;
  for (int attempt = 0;; ++attempt) {
    std::string text;
    ListFileGuard guard;
    if (!ReadListText(path_, text, &guard.unless)) {
      SetError(platform::WithSystemReason(
          FormatC("when open file for add %s to %s", dataPath.c_str(), path_.c_str()), errno));
      return 1;
    }
    if (!ListWordKeeps(relative)) {
      SetError(UnlistableNameError(relative));
      return 1;
    }
    // The line end in front ends an unterminated last line, else leaves an
    // empty line.
    text += "\r\n" + JoinListLines({kAddedFileComment,
                                    FormatGraphLine(GraphLine{relative, bare, 1, GraphNumbers{}})});
    bool writeFailed = false;
    if (ReplaceListFile(path_, flavour_.files.saved, text, writeFailed, nullptr, &guard, &reason))
      return 0;
    if (!guard.changedOnDisk || attempt == kSaveAttempts - 1) break;
    reason = "changed on disk meanwhile";
  }
  SetError(FormatC("when write line number %s in data file %s: %s", relative.c_str(), path_.c_str(),
                   reason.c_str()));
  return 1;
}

}  // namespace kor
