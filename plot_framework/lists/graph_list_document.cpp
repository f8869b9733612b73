/*
 * Implements GraphListDocument's path, parameter, rebasing, file-watch, loader-query and editor
 * operations. A new path drops everything held of the previous list. Parameters are filled from
 * the profile mirror and then from the list's lines, so keys in the list win. After Save As,
 * relative data names are rebased to the new folder, including those inside expressions, and
 * number prefixes are kept. The write times of the list and of the visible graphs' files are
 * compared with the stored ones, and loader queries are passed on graph by graph.
 */
#include "plot_framework/lists/graph_list_document.h"

#include "platform/file_time.h"
#include "plot_framework/lists/expression_names.h"
#include "plot_framework/lists/graph_line.h"
#include "plot_framework/lists/list_file_text.h"
#include "plot_framework/lists/list_paths.h"

namespace kor {

GraphListDocument::GraphListDocument(GraphListFlavour flavour, ProfileStore& profile)
    : flavour_(std::move(flavour)), profile_(profile), params_(flavour_.defaults) {
  // One extras slot for each of the flavour's extra keys.
  params_.extras.resize(flavour_.extraKeys.size());
}

void GraphListDocument::SetPathName(const std::string& path) {
  path_ = path;
  listLines_.clear();
  listStamp_ = {};
  listHeld_ = false;
  listUnwritten_ = false;
  listKeys_.clear();
}

void GraphListDocument::SetError(const std::string& text) {
  errorText_ = text.substr(0, 299);
}

void GraphListDocument::ReadDefaultParameters() {
  std::optional<std::string> mirror =
      profile_.ReadString(flavour_.mirrorSection, flavour_.mirrorEntry);
  if (!mirror) return;
  // The mirror is cut to 9999 characters before it is split into lines.
  for (const std::string& line : ProfileLines(mirror->substr(0, 9999))) {
    ParseParameterLine(params_, line, flavour_.extraKeys);
  }
}

int GraphListDocument::ReadParameters() {
  std::vector<std::string> lines;
  // When the list cannot be read, params_ keep what the mirror gave and the point colour is not
  // reapplied.
  if (!ReadListLines(path_, lines)) return 0;
  for (const std::string& line : lines) ParseParameterLine(params_, line, flavour_.extraKeys);
  ApplyPointColor();
  return 1;
}

void GraphListDocument::ApplyPointColor() {
  for (GraphRecord& graph : graphs_) graph.Style.MarkerColor = params_.sDrawPointColor;
}

void GraphListDocument::RebaseRelativeNames(const std::string& previousPath) {
  // A number prefix stays in front of the rebased file name.
  const auto rebase = [&](const std::string& name) {
    GraphNumbers unused;
    // numberPrefix gives the prefix length, or 0 without a flavour function; only the text after
    // it is rebased.
    const size_t prefix = flavour_.numberPrefix ? flavour_.numberPrefix(name, unused) : 0;
    return name.substr(0, prefix) + RebaseDataName(name.substr(prefix), previousPath, path_);
  };
  for (GraphRecord& graph : graphs_) {
    // The files of an expression are found by the same rule as plain names.
    if (!IsExpressionName(graph.TFileName)) {
      graph.TFileName = rebase(graph.TFileName);
      continue;
    }
    const std::string rebased = MapBracketedNames(graph.TFileName, rebase);
    // A rebased expression longer than 9999 characters keeps its old text.
    if (rebased.size() <= 9999) graph.TFileName = rebased;
  }
}

int GraphListDocument::UpdateTimes(const std::string& listPath, int64_t& listTime,
                                   std::vector<GraphRecord>& graphs) {
  int changed = 0;
  // Any difference counts, an earlier time or a file gone (0) included.
  const auto check = [&changed](const std::string& path, int64_t& seen) {
    const int64_t now = platform::GetFileWriteTime(path);
    if (now != seen) {
      seen = now;
      changed = 1;
    }
  };
  check(listPath, listTime);
  for (GraphRecord& graph : graphs) {
    // Hidden graphs are skipped, so their stored times stay as they were.
    if (graph.DrawFlag == 0) continue;
    if (graph.ItemFiles.empty()) {
      check(graph.DataPath, graph.FileTime);
      continue;
    }
    // Every file of an expression; its DataPath is that of the last.
    for (GraphRecord::WatchedFile& file : graph.ItemFiles) check(file.path, file.time);
    // The graph's own FileTime follows the last item file's time.
    graph.FileTime = graph.ItemFiles.back().time;
  }
  return changed;
}

int GraphListDocument::UpdateFileTimes() {
  return UpdateTimes(path_, documentFileTime_, graphs_);
}

void GraphListDocument::RestoreRemovedFiles() {
  for (GraphRecord& graph : graphs_) {
    if (graph.Loader) graph.Loader->RestoreRemovedFiles();
    for (auto& loader : graph.ItemLoaders) loader->RestoreRemovedFiles();
  }
}

std::string GraphListDocument::FileFailureText() const {
  for (const GraphRecord& graph : graphs_) {
    // The first non-empty text wins, in graph order, with a graph's main loader before its item
    // loaders.
    if (graph.Loader && !graph.Loader->FileFailureText().empty())
      return graph.Loader->FileFailureText();
    for (const auto& loader : graph.ItemLoaders)
      if (!loader->FileFailureText().empty()) return loader->FileFailureText();
  }
  return {};
}

EditorStartResult GraphListDocument::OpenInEditor(const EditorQuestion& ask) {
  // An untitled document passes its title instead of a path.
  const std::string& document = path_.empty() ? title_ : path_;
  return StartEditor(params_.EditorFileName, document, profile_, ask);
}

}  // namespace kor
