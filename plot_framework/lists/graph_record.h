#pragma once
// GraphRecord: one graph of a list, with its points, names, numbers, style
// and the loader that keeps its data; GraphSet: everything a full reload
// builds, so that the reloading thread builds it whole and the user-interface
// thread swaps it in at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot_framework/expressions/complex_value.h"
#include "plot_framework/expressions/gr_expression.h"
#include "plot_framework/lists/file_graph_loader.h"
#include "plot_framework/lists/graph_style.h"
#include "plot_framework/lists/list_file_stamp.h"
#include "plot_framework/lists/parameter_block.h"

namespace kor {

struct GraphRecord {
  double ExportX = 0.0;  // row value offered by the time-signal export
  std::vector<double> XValues;
  // Pattern graphs: normalised amplitude and 0. Empty for expression graphs,
  // which the view evaluates point by point.
  std::vector<ComplexValue> YValues;
  std::unique_ptr<CKORGrExpression> Expression;  // "{...}" graphs
  // The numbers the last read used (a reader may clamp them, an element
  // override replace them); ListedNumbers are the list's own, which a save
  // writes.
  int Input1 = 0;
  int Mod1 = 0;
  int Input2 = 0;
  int Mod2 = 0;
  GraphNumbers ListedNumbers{0, 0, 0, 0};
  std::string DataPath;      // resolved path of the data file last loaded
  std::string TFileName;     // first column: data-file name or expression
  std::string GraphicsName;  // legend text, or an "Error_..." text
  // The name the list gives the graph: kept while GraphicsName shows why
  // the graph failed, so that a save writes the user's name back.
  std::string ListedName;
  // A "! ..." note at the end of the graph's line, written back after it.
  std::string LineComment;
  // The graph's line of the list as it stood, and what the read took of it:
  // while the graph still gives that (SavedLine), a save writes the line
  // back byte for byte, words the read left out included.
  std::string ListedLine;
  GraphLine ListedAs;
  GraphStyle Style;
  int DrawFlag = 1;
  int64_t FileTime = 0;                     // write time of DataPath seen at the last check
  std::unique_ptr<FileGraphLoader> Loader;  // file graphs
  std::vector<std::unique_ptr<FileGraphLoader>> ItemLoaders;  // expression files
  // An expression graph's files, each with its write time seen at the last
  // check: a file replaced anywhere in the expression reloads the graph.
  struct WatchedFile {
    std::string path;
    int64_t time = 0;
  };
  std::vector<WatchedFile> ItemFiles;

  // The name a save writes: never an error text.
  std::string NameToSave() const {
    const auto usable = [](const std::string& name) {
      return !name.empty() && name.compare(0, 6, "Error_") != 0;
    };
    if (usable(GraphicsName)) return GraphicsName;
    if (usable(ListedName)) return ListedName;
    return TFileName;
  }

  // The line a save writes: the fields, or the list's own line while they
  // are the ones it gave.
  GraphLine SavedLine() const {
    return GraphLine{TFileName, NameToSave(), DrawFlag, ListedNumbers};
  }
  bool KeepsListedLine() const { return !ListedLine.empty() && SavedLine() == ListedAs; }

  int PointCount() const { return static_cast<int>(XValues.size()); }
  GraphNumbers Numbers() const { return {Input1, Mod1, Input2, Mod2}; }
  // The numbers of the list's line, also used for the next read.
  void SetNumbers(const GraphNumbers& n) {
    SetReadNumbers(n);
    ListedNumbers = n;
  }
  // The numbers a read settled on: shown, never written into the list.
  void SetReadNumbers(const GraphNumbers& n) {
    Input1 = n.Input1;
    Mod1 = n.Mod1;
    Input2 = n.Input2;
    Mod2 = n.Mod2;
  }
};

struct GraphSet {
  std::vector<GraphRecord> graphs;
  std::string errorText;
  std::string listPath;      // the document's path, new when a data file became a list
  double frequencyHz = 0.0;  // first graph's data frequency; 0 when it has none
  int64_t listFileTime = 0;
  // The list's lines and stamp as read; held when every graph line was read.
  std::vector<std::string> listLines;
  ListFileStamp listStamp;
  // The parameters the graphs were loaded with: the document's, with the
  // keys of a list that another program changed taken (keysTaken), and the
  // list's keys as the file gave them.
  ParameterBlock parameters;
  // The document's ranges when the set was begun.
  ShownRange startRange;
  bool keysTaken = false;
  std::vector<std::string> listKeys;
  bool listHeld = false;
  bool listUnwritten = false;  // a new list kept in memory only
  std::string listWriteError;  // why that list could not be written
  // The list started with a byte-order mark, written back in front of it.
  bool listByteOrderMark = false;
  // The graph lines a form read only in part: their numbers in the list
  // (counted from 1) and the first one's text.
  std::vector<int> partlyReadLines;
  std::string firstPartlyReadLine;
  // The list shown so far was empty or unreadable for a moment: the shown
  // graphs stay and the next file-time check tries again.
  bool keepShown = false;
};

}  // namespace kor
