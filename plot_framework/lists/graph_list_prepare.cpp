#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"
#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/list_file_name.h"
#include "plot_framework/lists/list_file_text.h"
#include "plot_framework/lists/list_line.h"
#include "plot_framework/lists/untitled_list.h"

namespace kor {

using platform::FormatC;

namespace {
std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}
}  // namespace

// Makes sure path names a list: a data file becomes a new one-graph list
// beside it (path then names the list), a file of another program is
// refused. A list that cannot be written beside its data file is given in
// unwritten instead. Returns the document error, or an empty text.
std::string GraphListDocument::PrepareDocumentFile(std::string& path,
                                                   std::vector<std::string>& unwritten,
                                                   std::string& reason) const {
  if (path.empty()) {
    if (title_.empty()) return {};
    // An untitled document gets its list in the current folder, under the
    // first name of its title's row that holds nothing: what an earlier
    // session left there stays.
    const std::string first = title_.front() == '/' ? title_ : CurrentFolder() + "/" + title_;
    bool writeFailed = false;
    std::string reason;
    const std::string text = JoinListLines({flavour_.signature, "!Graphics parameters"});
    if (!CreateUntitledList(first, *flavour_.files.untitled, text, path, writeFailed, &reason)) {
      return (writeFailed ? FormatC("when write data file %s", path.c_str())
                          : FormatC("when open file for write %s", path.c_str())) +
             ": " + reason;
    }
    return {};
  }
  // Only a regular file that can be read is a document (a folder would open
  // too, a pipe would block).
  bool notRegular = false;
  std::FILE* file = platform::OpenRegularFile(path, &notRegular);
  const int openError = errno;
  // A folder is no file at all; a FIFO or a device is refused by name.
  std::error_code ignored;
  if (notRegular && !std::filesystem::is_directory(path, ignored))
    return FormatC("file %s: not a regular file", path.c_str());
  if (!file)
    return platform::WithSystemReason(FormatC("file not found %s", path.c_str()), openError);
  std::fclose(file);
  if (flavour_.refused && HasExtension(path, flavour_.refused->extension)) {
    std::string message = flavour_.refused->message;
    const size_t slot = message.find("%s");
    if (slot != std::string::npos) message.replace(slot, 2, path);
    return message;
  }
  if (IsGraphList(path, flavour_.signature)) return {};
  const std::string listPath =
      MakeListFileName(path, flavour_.listExtension, flavour_.spareExtension);
  std::string error = WriteNewList(path, listPath, unwritten, reason);
  if (error.empty()) path = listPath;
  return error;
}

// A list with one graph line for the data file; its parameters come from the
// profile mirror, or from the document's own keys when the flavour writes them.
// When the folder takes no file the data are still shown: the list's lines
// go to unwritten.
std::string GraphListDocument::WriteNewList(const std::string& dataPath,
                                            const std::string& listPath,
                                            std::vector<std::string>& unwritten,
                                            std::string& reason) const {
  const size_t slash = dataPath.rfind('/');
  const std::string bare = slash == std::string::npos ? dataPath : dataPath.substr(slash + 1);
  if (!ListWordKeeps(bare)) return UnlistableNameError(bare);
  std::vector<std::string> lines = {flavour_.signature, "!Graphics parameters"};
  if (flavour_.newListCarriesKeys) {
    for (std::string& line : FormatNewListKeys(params_)) lines.push_back(std::move(line));
  }
  for (std::string& line :
       DataHeaderLines(listPath, flavour_.dataHeaderLine3, flavour_.dataHeaderLine4)) {
    lines.push_back(std::move(line));
  }
  lines.push_back(FormatGraphLine(GraphLine{bare, bare, 1, GraphNumbers{}}));
  bool writeFailed = false;
  // The list's name is the program's own pick beside the data file: a link
  // planted there is replaced, never followed.
  const platform::ProgramFile* row =
      HasExtension(listPath, flavour_.spareExtension) ? flavour_.files.spare : flavour_.files.made;
  if (!ReplaceListFile(listPath, row, JoinListLines(lines), writeFailed, nullptr, nullptr, &reason))
    unwritten = std::move(lines);
  return {};
}

}  // namespace kor
