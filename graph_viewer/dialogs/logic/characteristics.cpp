/*
 * Moves the first rows of a graph list document into the characteristics dialog's record and back.
 * Reading copies at most kCharacteristicsRows graphs. Applying rebuilds the list from the
 * non-empty rows, then appends every graph beyond that count unchanged, so the dialog edits only
 * the head of the list. The pattern form keeps a single reduce flag taken from Mod1 instead of all
 * the numbers.
 */
#include "graph_viewer/dialogs/logic/characteristics.h"

#include <algorithm>

namespace kor {

CharacteristicsRecord CharacteristicsFromDocument(const GraphListDocument& document,
                                                  DialogForm form) {
  CharacteristicsRecord record;
  record.documentName = document.GetPathName();
  // A document with fewer graphs leaves the remaining rows at their defaults.
  const int shown = std::min(document.GraphCount(), kCharacteristicsRows);
  for (int k = 0; k < shown; ++k) {
    const GraphRecord& graph = document.Graph(k);
    CharacteristicsRow& row = record.rows[static_cast<size_t>(k)];
    row.fileName = graph.TFileName;
    row.graphName = graph.NameToSave();
    row.visible = graph.DrawFlag;
    if (form == DialogForm::kPattern) {
      row.reduce = graph.Mod1 != 0 ? 1 : 0;
    } else {
      row.numbers = graph.Numbers();
    }
  }
  return record;
}

void ApplyCharacteristics(const CharacteristicsRecord& record, DialogForm form,
                          GraphListDocument& document) {
  std::vector<GraphRecord> graphs;
  for (const CharacteristicsRow& row : record.rows) {
    // A row with an empty file name drops its graph, and the later rows move up.
    if (row.fileName.empty()) continue;
    GraphRecord graph;
    graph.TFileName = row.fileName;
    graph.GraphicsName = row.graphName;
    graph.ListedName = row.graphName;
    graph.DrawFlag = row.visible;
    if (form == DialogForm::kPattern) {
      // The pattern form rebuilds the numbers from the reduce box alone, as 1 or 0, with zeros
      // elsewhere.
      graph.SetNumbers(GraphNumbers{0, row.reduce ? 1 : 0, 0, 0});
    } else {
      graph.SetNumbers(row.numbers);
    }
    graphs.push_back(std::move(graph));
  }
  // Graphs past the dialog's rows are moved out of the document before ReplaceGraphs replaces the
  // whole list.
  for (int k = kCharacteristicsRows; k < document.GraphCount(); ++k) {
    graphs.push_back(std::move(document.Graph(k)));
  }
  document.ReplaceGraphs(std::move(graphs));
}

}  // namespace kor
