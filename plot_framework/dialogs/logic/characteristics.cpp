#include "plot_framework/dialogs/logic/characteristics.h"

#include <algorithm>

#include "platform/ui/field_checks/field_checks.h"

namespace kor {

namespace {
// A graph's error text can hold two long paths: the cell gets as much of it
// as it takes, cut before a UTF-8 sequence, so OK is never refused for a
// text the program put there.
std::string FitCell(std::string text) {
  if (text.size() <= kMaxDialogText) return text;
  size_t end = kMaxDialogText;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}
}  // namespace

CharacteristicsRecord CharacteristicsFromDocument(const GraphListDocument& document,
                                                  DialogForm form) {
  CharacteristicsRecord record;
  record.documentName = document.GetPathName();
  const int shown = std::min(document.GraphCount(), kCharacteristicsRows);
  for (int k = 0; k < shown; ++k) {
    const GraphRecord& graph = document.Graph(k);
    CharacteristicsRow& row = record.rows[static_cast<size_t>(k)];
    row.fileName = graph.TFileName;
    const bool showsError = graph.GraphicsName.compare(0, 6, "Error_") == 0;
    row.graphName = showsError ? FitCell(graph.GraphicsName) : graph.GraphicsName;
    row.visible = graph.DrawFlag;
    if (form == DialogForm::kPattern) {
      row.reduce = graph.Mod1 != 0 ? 1 : 0;
    } else {
      // The list's numbers, not those a reader clamped them to.
      row.numbers = graph.ListedNumbers;
    }
  }
  return record;
}

namespace {
GraphLine LineOf(const GraphRecord& graph) {
  return GraphLine{graph.TFileName, graph.NameToSave(), graph.DrawFlag, graph.ListedNumbers};
}

// The graph a row gives; from is the graph the row showed, if still there.
GraphRecord RowGraph(const CharacteristicsRow& row, DialogForm form, const GraphRecord* from) {
  GraphRecord graph;
  graph.TFileName = row.fileName;
  graph.GraphicsName = row.graphName;
  graph.ListedName = row.graphName;
  // A row that still shows its graph's error keeps the name of the list.
  if (from && row.graphName.compare(0, 6, "Error_") == 0) graph.ListedName = from->ListedName;
  if (from) graph.LineComment = from->LineComment;
  graph.DrawFlag = row.visible;
  if (form == DialogForm::kPattern) {
    graph.SetNumbers(GraphNumbers{0, row.reduce ? 1 : 0, 0, 0});
  } else {
    graph.SetNumbers(row.numbers);
  }
  return graph;
}

// A row the user changed onto the graph it showed: the graph's style stays,
// and its points (with the numbers they were read with) while it still
// reads the same data: the same file, and the same numbers, of which a
// pattern row gives only "Reduce".
GraphRecord EditedGraph(const CharacteristicsRow& row, DialogForm form, GraphRecord& from) {
  GraphRecord graph = RowGraph(row, form, &from);
  graph.Style = from.Style;
  const bool sameNumbers = form == DialogForm::kPattern ? row.reduce == (from.Mod1 != 0 ? 1 : 0)
                                                        : graph.ListedNumbers == from.ListedNumbers;
  if (graph.TFileName != from.TFileName || !sameNumbers) return graph;
  graph.ExportX = from.ExportX;
  graph.XValues = std::move(from.XValues);
  graph.YValues = std::move(from.YValues);
  graph.Expression = std::move(from.Expression);
  graph.SetReadNumbers(from.Numbers());
  graph.DataPath = std::move(from.DataPath);
  graph.FileTime = from.FileTime;
  graph.Loader = std::move(from.Loader);
  graph.ItemLoaders = std::move(from.ItemLoaders);
  graph.ItemFiles = std::move(from.ItemFiles);
  return graph;
}

// For each shown line, the index of the same line among now (-1 when it is
// gone): searched forward from the last one found, then anywhere.
std::vector<int> MatchLines(const std::vector<GraphLine>& shown,
                            const std::vector<GraphLine>& now) {
  std::vector<int> match(shown.size(), -1);
  std::vector<bool> used(now.size(), false);
  size_t from = 0;
  for (size_t k = 0; k < shown.size(); ++k) {
    const auto find = [&](size_t begin, size_t end) {
      for (size_t j = begin; j < end; ++j)
        if (!used[j] && now[j] == shown[k]) return static_cast<int>(j);
      return -1;
    };
    int found = find(from, now.size());
    if (found < 0) found = find(0, from);
    if (found < 0) continue;
    match[k] = found;
    used[static_cast<size_t>(found)] = true;
    from = static_cast<size_t>(found) + 1;
  }
  return match;
}
}  // namespace

CharacteristicsStart StartCharacteristics(const GraphListDocument& document, DialogForm form) {
  CharacteristicsStart start{CharacteristicsFromDocument(document, form), {}};
  const int shown = std::min(document.GraphCount(), kCharacteristicsRows);
  for (int k = 0; k < shown; ++k) start.lines.push_back(LineOf(document.Graph(k)));
  return start;
}

void ApplyCharacteristics(const CharacteristicsRecord& record, DialogForm form,
                          GraphListDocument& document) {
  ApplyCharacteristicsChanges(StartCharacteristics(document, form), record, form, document);
}

void ApplyCharacteristicsChanges(const CharacteristicsStart& start,
                                 const CharacteristicsRecord& edited, DialogForm form,
                                 GraphListDocument& document) {
  const size_t shown = std::min(start.lines.size(), edited.rows.size());
  // Lines compared as a read takes them: a read puts numbers the reader
  // refuses into its range, so a line read again after the dialog opened
  // may carry other numbers for the same graph.
  const auto asRead = [&document](GraphLine line) {
    if (document.Flavour().clampNumbers) document.Flavour().clampNumbers(line.numbers);
    return line;
  };
  std::vector<GraphLine> now;
  for (int j = 0; j < document.GraphCount(); ++j) now.push_back(asRead(LineOf(document.Graph(j))));
  std::vector<GraphLine> shownLines;
  for (size_t k = 0; k < shown; ++k) shownLines.push_back(asRead(start.lines[k]));
  const std::vector<int> match = MatchLines(shownLines, now);
  std::vector<int> rowOf(now.size(), -1);
  // Rows without their graph, by the place they go: [0] in front, [j + 1]
  // after graph j.
  std::vector<std::vector<size_t>> added(now.size() + 1);
  int above = -1;
  for (size_t k = 0; k < edited.rows.size(); ++k) {
    const CharacteristicsRow& row = edited.rows[k];
    // Compared with what the dialog showed, so that a row the user left
    // alone is no edit, whatever its line holds.
    const bool changed = k < shown ? !(row == start.record.rows[k]) : true;
    if (k < shown && match[k] >= 0) {
      if (changed) rowOf[static_cast<size_t>(match[k])] = static_cast<int>(k);
      above = match[k];
      continue;
    }
    if (changed && !row.fileName.empty()) added[static_cast<size_t>(above + 1)].push_back(k);
  }
  std::vector<GraphRecord> graphs;
  const auto add = [&](size_t place) {
    for (size_t k : added[place]) graphs.push_back(RowGraph(edited.rows[k], form, nullptr));
  };
  add(0);
  for (size_t j = 0; j < now.size(); ++j) {
    GraphRecord& graph = document.Graph(static_cast<int>(j));
    if (rowOf[j] < 0) {
      graphs.push_back(std::move(graph));
    } else if (const CharacteristicsRow& row = edited.rows[static_cast<size_t>(rowOf[j])];
               !row.fileName.empty()) {
      graphs.push_back(EditedGraph(row, form, graph));
    }
    add(j + 1);
  }
  document.ReplaceGraphs(std::move(graphs));
}

}  // namespace kor
