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

void ApplyCharacteristics(const CharacteristicsRecord& record, DialogForm form,
                          GraphListDocument& document) {
  std::vector<GraphRecord> graphs;
  for (size_t k = 0; k < record.rows.size(); ++k) {
    const CharacteristicsRow& row = record.rows[k];
    if (row.fileName.empty()) continue;
    GraphRecord graph;
    graph.TFileName = row.fileName;
    graph.GraphicsName = row.graphName;
    graph.ListedName = row.graphName;
    // A row that still shows its graph's error keeps the name of the list.
    if (row.graphName.compare(0, 6, "Error_") == 0 && static_cast<int>(k) < document.GraphCount())
      graph.ListedName = document.Graph(static_cast<int>(k)).ListedName;
    graph.DrawFlag = row.visible;
    if (form == DialogForm::kPattern) {
      graph.SetNumbers(GraphNumbers{0, row.reduce ? 1 : 0, 0, 0});
    } else {
      graph.SetNumbers(row.numbers);
    }
    graphs.push_back(std::move(graph));
  }
  for (int k = kCharacteristicsRows; k < document.GraphCount(); ++k) {
    graphs.push_back(std::move(document.Graph(k)));
  }
  document.ReplaceGraphs(std::move(graphs));
}

}  // namespace kor
