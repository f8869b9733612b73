#pragma once
// The Characteristics dialog's work (131): the first 20 graph lines of a
// list as rows. KORLOBE's rows carry the file, the legend name, "Visible"
// and "Reduce" (the pattern's sector flag, Mod1); KORPLOT's the file, the
// four element numbers, the legend name and "Visible".

#include <array>
#include <string>

#include "plot_framework/dialogs/logic/dialog_form.h"
#include "plot_framework/lists/graph_line.h"
#include "plot_framework/lists/graph_list_document.h"

namespace kor {

inline constexpr int kCharacteristicsRows = 20;
// Element numbers the S-matrix form takes.
inline constexpr int kLowestElementNumber = 1;
inline constexpr int kHighestElementNumber = 10000;

struct CharacteristicsRow {
  std::string fileName;  // empty: the row names no graph
  std::string graphName;
  int visible = 1;
  int reduce = 1;        // pattern form
  GraphNumbers numbers;  // S-matrix form

  bool operator==(const CharacteristicsRow&) const = default;
};

struct CharacteristicsRecord {
  int addRequest = 0;  // 1 when the dialog was left with "Add"
  std::string documentName;
  std::array<CharacteristicsRow, kCharacteristicsRows> rows;
};

// The document's path and its first 20 graphs as rows.
CharacteristicsRecord CharacteristicsFromDocument(const GraphListDocument& document,
                                                  DialogForm form);

// What the dialog opened with: its rows, and the lines of the graphs they
// show as a save writes them.
struct CharacteristicsStart {
  CharacteristicsRecord record;
  std::vector<GraphLine> lines;
};
CharacteristicsStart StartCharacteristics(const GraphListDocument& document, DialogForm form);

// The graphs after OK: each row with a file name in order, then the graphs
// after the 20th unchanged. A row the user left as the dialog showed it
// keeps its graph as it is (its line is written back byte for byte); a
// changed pattern row's numbers are those of a fresh style slot (0) with
// Mod1 from "Reduce". A changed row keeps its graph's style, and its points
// while file and numbers stay. The caller then saves and reloads.
void ApplyCharacteristics(const CharacteristicsRecord& record, DialogForm form,
                          GraphListDocument& document);

// The same onto the graphs as they are now, which may have been read again
// since the dialog opened (another program wrote the list): a row whose
// graph is still there is applied to it, a graph the dialog did not show
// stays where it is, and a row the user changed or filled whose graph is
// gone is added after the graph of the row above it (at the front without
// one). Rows the user left alone never remove or change what another
// program wrote.
void ApplyCharacteristicsChanges(const CharacteristicsStart& start,
                                 const CharacteristicsRecord& edited, DialogForm form,
                                 GraphListDocument& document);

}  // namespace kor
