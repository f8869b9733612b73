#pragma once
// What differs between the programs that share the graph-list document: the
// first line of their lists, the extension of a new list, the extra keys in
// front of the parameter block, how graph numbers are clamped and which
// loader reads a data file. Each program gives its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_files.h"
#include "plot_framework/lists/file_graph_loader.h"
#include "plot_framework/lists/parameter_block.h"

namespace kor {

struct RefusedDataKind {
  std::string extension;  // compared without regard to case, without '.'
  std::string message;    // printf format with the path as its one %s
};

// The rows of the programs' table (platform/program_files.h) that the
// list's writes and removals take; a list without its row is not written.
struct GraphListFiles {
  const platform::ProgramFile* made = nullptr;      // beside a data file
  const platform::ProgramFile* spare = nullptr;     // at the spare extension
  const platform::ProgramFile* untitled = nullptr;  // of a new document
  const platform::ProgramFile* saved = nullptr;     // saved by the user
};

struct GraphListFlavour {
  std::string signature;       // first line of a list, e.g. "#KORGROTS"
  std::string listExtension;   // of a list made for a data file, e.g. "dop"
  std::string spareExtension;  // when that list exists already, e.g. "$op"
  GraphListFiles files;
  std::string dataHeaderLine3;             // "!Data file for draw graphics"
  std::string dataHeaderLine4;             // "!TFileName GraphicsName DrawFlag ..."
  std::optional<RefusedDataKind> refused;  // files of another program
  std::vector<ExtraParameterKey> extraKeys;
  // Expressions written with two opening braces are refused by name.
  bool refuseDoubleBraces = false;
  // A list made for a data file carries the nine plot keys of the document
  // (FormatNewListKeys); otherwise it has no parameter lines and the
  // profile mirror supplies them.
  bool newListCarriesKeys = false;
  ParameterBlock defaults;
  // Profile section and entry of the parameter mirror.
  std::string mirrorSection = "#KORGROTS";
  std::string mirrorEntry = "#KORGROTS";
  // Applied to a file graph's numbers before it is loaded.
  std::function<void(GraphNumbers&)> clampNumbers;
  // A data-file name may begin with numbers of its own (KORPLOT's element
  // override): the length of that prefix, 0 without one; numbers are set
  // from it when they apply. The file behind the prefix is read for those
  // numbers, and the graph keeps them only when the read succeeds.
  std::function<size_t(const std::string& name, GraphNumbers& numbers)> numberPrefix;
  // Makes the loader of one file graph.
  std::function<std::unique_ptr<FileGraphLoader>()> makeLoader;
};

}  // namespace kor
