#include <cstdint>
#include <new>

#include "foundation/expression/expression_evaluator.h"
#include "platform/c_locale.h"
#include "platform/file_time.h"
#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/list_file_text.h"
#include "plot_framework/lists/list_keys_taken.h"
#include "plot_framework/lists/list_line.h"
#include "plot_framework/lists/list_paths.h"

namespace kor {

using platform::FormatC;

namespace {
constexpr size_t kMaxName = 9999;
// More graphs than any plot can show; a list claiming more is refused before
// their records are made.
constexpr size_t kMaxGraphs = 100000;
// No file has this write time: the next check sees a change.
constexpr int64_t kRetryListTime = INT64_MIN;

std::string CutName(std::string name) {
  if (name.size() > kMaxName) name.resize(kMaxName);
  return name;
}

// What the status bar says of graph lines a form read only in part: their
// numbers and the first one as the list gives it (cut, a character whole).
std::string NoticeOfPartlyReadLines(const std::vector<int>& lines, std::string first) {
  if (lines.empty()) return {};
  constexpr size_t kShownText = 200;
  if (first.size() > kShownText) {
    size_t end = kShownText;
    while (end > 0 && (static_cast<unsigned char>(first[end]) & 0xC0) == 0x80) --end;
    first = first.substr(0, end) + "...";
  }
  if (lines.size() == 1)
    return FormatC("List line %d was read in part: %s", lines.front(), first.c_str());
  constexpr size_t kShownLines = 5;
  std::string numbers;
  for (size_t k = 0; k < lines.size() && k < kShownLines; ++k) {
    if (k > 0) numbers += ", ";
    numbers += std::to_string(lines[k]);
  }
  if (lines.size() > kShownLines)
    numbers += FormatC(" and %d more", static_cast<int>(lines.size() - kShownLines));
  return FormatC("List lines %s were read in part; line %d: %s", numbers.c_str(), lines.front(),
                 first.c_str());
}

// The name a graph gets when its data file cannot be read.
std::string ReadErrorName(const std::string& name, const std::string& errorText) {
  return errorText.empty() ? "Error_when_read_" + name
                           : "Error_when_read_" + name + ":_" + errorText;
}

struct ListedGraphLine {
  std::string cleaned;
  std::string comment;
  const std::string* raw;
  int number;  // in the list, from 1
};

// The graph lines of a list: cleaned, not empty, not a parameter line; each
// with the note at its end and the line as it stands.
std::vector<ListedGraphLine> GraphLines(const std::vector<std::string>& lines) {
  std::vector<ListedGraphLine> graphLines;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& raw = lines[k];
    std::string line = raw;
    CleanListLine(line);
    if (!line.empty() && line[0] != '#')
      graphLines.push_back({std::move(line), InlineComment(raw), &raw, static_cast<int>(k + 1)});
  }
  return graphLines;
}
}  // namespace

GraphSet GraphListDocument::BuildGraphSet() {
  // This thread's own variables and angle mode for the loaders and
  // expressions it runs.
  ScopedExpressionContext context;
  GraphSet set;
  set.listPath = path_;
  progress_.count = 0;
  progress_.index = 0;
  std::vector<std::string> lines;
  set.parameters = params_;
  set.startRange = ShownRangeOf(set.parameters);
  if (!ReadListForReload(set, lines)) return set;
  if (listKeys_.empty() || !listHeld_) {
    // The keys as the document read them before its first reload.
    set.listKeys = FormatParameterBlock(set.parameters, flavour_.extraKeys);
  } else if (!listUnwritten_ && set.listStamp != listStamp_) {
    // Another program wrote the list: its keys too, the graphs loaded with them.
    TakenListKeys taken = TakeListKeys(set.parameters, listKeys_, lines, flavour_.extraKeys);
    set.parameters = std::move(taken.parameters);
    set.keysTaken = taken.taken;
    set.listKeys = std::move(taken.fileKeys);
  }
  ReadGraphLines(set, lines);
  // Each file's time is the one taken before it was read (the data files'
  // as they load): a change while the graphs load is seen at the next check.
  set.listFileTime =
      set.listStamp ? set.listStamp->WriteTimeNs() : platform::GetFileWriteTime(set.listPath);
  return set;
}

bool GraphListDocument::ReadListForReload(GraphSet& set, std::vector<std::string>& lines) {
  const auto isList = [this](const std::vector<std::string>& read) {
    return !read.empty() && IsSignatureLine(read.front(), flavour_.signature);
  };
  if (listUnwritten_ && !platform::FileIdentity::OfName(path_)) {
    // The list made for a data file in a folder that takes no files.
    lines = listLines_;
    set.listLines = lines;
    set.listUnwritten = true;
    set.listHeld = true;
    return true;
  }
  if (listHeld_ && !listUnwritten_) {
    // A list shown before that is empty, gone or no list for a moment (an
    // editor writing it in place) is no data file to make a list for.
    if (!ReadListLines(path_, lines, &set.listStamp, &set.listByteOrderMark) || !isList(lines)) {
      set.keepShown = true;
      return false;
    }
  } else {
    std::vector<std::string> unwritten;
    std::string reason;
    set.errorText = PrepareDocumentFile(set.listPath, unwritten, reason);
    if (!set.errorText.empty()) return false;
    if (!unwritten.empty()) {
      lines = std::move(unwritten);
      set.listUnwritten = true;
      set.listWriteError =
          FormatC("when open file for write %s: %s", set.listPath.c_str(), reason.c_str());
    } else if (!ReadListLines(set.listPath, lines, &set.listStamp, &set.listByteOrderMark)) {
      set.errorText = "number of graphic = 0";
      return false;
    }
  }
  set.listLines = lines;
  return true;
}

void GraphListDocument::ReadGraphLines(GraphSet& set, const std::vector<std::string>& lines) {
  const std::vector<ListedGraphLine> graphLines = GraphLines(lines);
  if (graphLines.empty()) {
    // Nothing of the list is left out: a save may write it.
    set.listHeld = true;
    set.errorText = "number of graphic = 0";
    return;
  }
  try {
    if (graphLines.size() > kMaxGraphs) throw std::bad_alloc();
    set.graphs.resize(graphLines.size());
  } catch (const std::bad_alloc&) {
    set.graphs.clear();
    set.errorText = "fatal - not memory for graphics array";
    return;
  }
  for (size_t i = 0; i < set.graphs.size(); ++i) {
    set.graphs[i].Style = set.parameters.Slots[i % kStyleSlotCount];
  }
  progress_.count = static_cast<int>(set.graphs.size());
  for (size_t i = 0; i < graphLines.size(); ++i) {
    bool readWhole = true;
    std::optional<GraphLine> line = ParseGraphLine(graphLines[i].cleaned, &readWhole);
    if (!line) {
      set.errorText = FormatC("when read line number %d in data file %s", static_cast<int>(i),
                              set.listPath.c_str());
      return;
    }
    if (!readWhole) {
      if (set.partlyReadLines.empty()) set.firstPartlyReadLine = graphLines[i].cleaned;
      set.partlyReadLines.push_back(graphLines[i].number);
    }
    GraphRecord& graph = set.graphs[i];
    graph.LineComment = graphLines[i].comment;
    graph.ListedLine = *graphLines[i].raw;
    graph.ListedAs = *line;
    LoadGraph(set, static_cast<int>(i), *line);
  }
  set.listHeld = true;
}

void GraphListDocument::AdoptGraphSet(GraphSet set) {
  // A range the user set while the set was built is newer than the set's:
  // it stays, and the graphs loaded over the older one are to follow it.
  const ShownRange current = ShownRangeOf(params_);
  const bool rangeMoved = current != set.startRange;
  loadedOverOlderXRange_ = !set.keepShown && !current.SameX(set.startRange);
  if (set.keepShown) {
    // Tried again at the next check whatever time the file then has; a list
    // gone or not to be opened (time 0) once it can be opened again: a
    // reload at every check while it stays away would bring the wait window
    // up each time, and that window takes the keys the user presses.
    documentFileTime_ = platform::GetFileWriteTime(path_) == 0 ? 0 : kRetryListTime;
    return;
  }
  // The old graphs (and the loaders with their files) go when set does.
  graphs_.swap(set.graphs);
  path_ = set.listPath;
  SetError(set.errorText);
  if (set.frequencyHz > 0.0) frequencyHz_ = set.frequencyHz;
  documentFileTime_ = set.listFileTime;
  listLines_ = std::move(set.listLines);
  listStamp_ = set.listStamp;
  listHeld_ = set.listHeld;
  listUnwritten_ = set.listUnwritten;
  listByteOrderMark_ = set.listByteOrderMark;
  partlyReadNotice_ = NoticeOfPartlyReadLines(set.partlyReadLines, set.firstPartlyReadLine);
  tookListKeys_ = set.keysTaken;
  if (set.keysTaken) {
    params_ = std::move(set.parameters);
    if (rangeMoved) SetShownRange(params_, current);
    ApplyPointColor();
  }
  if (!set.listKeys.empty()) listKeys_ = std::move(set.listKeys);
  if (!set.listWriteError.empty()) saveErrorText_ = set.listWriteError;
  progress_.count = 0;
  progress_.index = 0;
}

void GraphListDocument::LoadGraph(GraphSet& set, int index, const GraphLine& line) {
  GraphRecord& graph = set.graphs[static_cast<size_t>(index)];
  // Names stay whole, so that a save writes the line as it was read.
  graph.TFileName = line.TFileName;
  graph.GraphicsName = line.GraphicsName;
  graph.ListedName = graph.GraphicsName;
  graph.DrawFlag = line.DrawFlag;
  graph.SetNumbers(line.numbers);
  progress_.index = index;
  if (IsExpressionName(graph.TFileName)) {
    const double frequencyHz = LoadExpressionGraph(set, graph);
    if (index == 0) set.frequencyHz = frequencyHz;
    return;
  }
  graph.Loader = flavour_.makeLoader();
  std::string errorName;
  GraphPoints points = LoadDataFile(set, graph, *graph.Loader, graph.TFileName, errorName);
  if (points.x.empty()) {
    graph.GraphicsName = CutName(errorName);
    return;
  }
  graph.XValues = std::move(points.x);
  graph.YValues = std::move(points.y);
  if (index == 0) set.frequencyHz = points.frequencyHz;
}

GraphPoints GraphListDocument::LoadDataFile(const GraphSet& set, GraphRecord& graph,
                                            FileGraphLoader& loader, const std::string& name,
                                            std::string& errorName) {
  GraphNumbers requested = graph.Numbers();
  const size_t prefix = flavour_.numberPrefix ? flavour_.numberPrefix(name, requested) : 0;
  const ResolvedDataName resolved = ResolveDataName(set.listPath, name.substr(prefix));
  if (resolved.tooLong) {
    errorName = "Error_file_name_too_long";
    return {};
  }
  graph.DataPath = resolved.path;
  // Before the read: a change while it loads is seen at the next check.
  graph.FileTime = platform::GetFileWriteTime(resolved.path);
  if (!resolved.usable) {
    errorName = ReadErrorName(name, "");
    return {};
  }
  GraphNumbers numbers = graph.Numbers();
  if (flavour_.clampNumbers) flavour_.clampNumbers(numbers);
  graph.SetNumbers(numbers);
  // The prefix's numbers are read as they are: its flavour's reader clamps.
  if (prefix > 0) numbers = requested;
  progress_.loader = &loader;
  GraphPoints points = loader.Load(resolved.path, numbers, RangeOf(set.parameters), progress_);
  progress_.loader = nullptr;
  if (points.x.empty() || points.x.size() != points.y.size()) {
    errorName = ReadErrorName(name, points.errorText);
    return {};
  }
  if (points.numbers) graph.SetReadNumbers(*points.numbers);
  return points;
}

// Returns the frequency of the files' data, 0 when the graph failed.
double GraphListDocument::LoadExpressionGraph(GraphSet& set, GraphRecord& graph) {
  const std::string& text = graph.TFileName;
  if (flavour_.refuseDoubleBraces && text.compare(0, 2, "{{") == 0) {
    graph.GraphicsName = CutName("Error_expression_double_braces_write_one_pair_{...}_" + text);
    return 0.0;
  }
  try {
    graph.Expression = std::make_unique<CKORGrExpression>(text);
  } catch (const std::bad_alloc&) {
    set.errorText = "memory allocation error for Expression class";
    return 0.0;
  }
  CKORGrExpression& expression = *graph.Expression;
  if (!expression.Parse().empty()) {
    graph.GraphicsName = CutName("Error_expression_absent_or_bad_file_name_" + text);
    return 0.0;
  }
  if (!expression.FitsEvaluator()) {
    graph.GraphicsName = CutName("Error_expression_too_long_" + text);
    return 0.0;
  }
  double frequencyHz = 0.0;
  for (int item = 0; item < expression.GetFileCount(); ++item) {
    const std::string name = *expression.GetFileName(item);
    graph.ItemLoaders.push_back(flavour_.makeLoader());
    std::string errorName;
    graph.DataPath.clear();
    GraphPoints points = LoadDataFile(set, graph, *graph.ItemLoaders.back(), name, errorName);
    if (!graph.DataPath.empty()) graph.ItemFiles.push_back({graph.DataPath, graph.FileTime});
    if (points.x.empty()) {
      graph.GraphicsName = CutName("Error_when_read_file_" + name);
      return 0.0;
    }
    frequencyHz = points.frequencyHz;
    expression.SetItemPoints(item, std::move(points.x), std::move(points.y));
  }
  if (!expression.HasEqualXArrays()) {
    graph.GraphicsName = CutName("Error_expression_different_freq_array_" + text);
    return 0.0;
  }
  graph.XValues = *expression.GetXArray(expression.GetFileCount() - 1);
  return frequencyHz;
}

void GraphListDocument::RecomputeAll() {
  for (GraphRecord& graph : graphs_) {
    if (graph.Expression) {
      RecomputeExpressionGraph(graph);
      continue;
    }
    if (!graph.Loader) continue;
    GraphNumbers numbers = graph.Numbers();
    if (flavour_.clampNumbers) flavour_.clampNumbers(numbers);
    graph.SetNumbers(numbers);
    GraphPoints points = graph.Loader->Recompute(numbers, Range());
    if (points.x.empty() || points.x.size() != points.y.size()) {
      graph.XValues.clear();
      graph.YValues.clear();
      graph.GraphicsName = CutName(ReadErrorName(graph.TFileName, points.errorText));
      continue;
    }
    graph.XValues = std::move(points.x);
    graph.YValues = std::move(points.y);
  }
}

// Each file of the expression has its own loader, so a range change
// recomputes them all and the graph follows the new range like a file graph.
void GraphListDocument::RecomputeExpressionGraph(GraphRecord& graph) {
  CKORGrExpression& expression = *graph.Expression;
  const int count = expression.GetFileCount();
  if (count < 1 || static_cast<int>(graph.ItemLoaders.size()) != count) return;
  for (int item = 0; item < count; ++item) {
    GraphPoints points =
        graph.ItemLoaders[static_cast<size_t>(item)]->Recompute(graph.Numbers(), Range());
    if (points.x.empty() ||
        !expression.SetItemPoints(item, std::move(points.x), std::move(points.y))) {
      graph.XValues.clear();
      graph.GraphicsName = CutName("Error_when_read_file_" + *expression.GetFileName(item));
      return;
    }
  }
  if (!expression.HasEqualXArrays()) {
    graph.XValues.clear();
    graph.GraphicsName = CutName("Error_expression_different_freq_array_" + graph.TFileName);
    return;
  }
  graph.XValues = *expression.GetXArray(count - 1);
}

}  // namespace kor
