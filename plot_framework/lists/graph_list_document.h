#pragma once
// GraphListDocument: a list of graphs kept in a text file (".dop" for
// KORLOBE) with the plot's parameter block. Each graph line names a data
// file or a "{...}" expression over several files, with a legend name, a
// visibility flag and four numbers. The document reads and writes the file
// itself, mirrors the parameter block in the profile, turns an opened data
// file into a new one-graph list, keeps data names relative to the list's
// folder, watches the write times of the list and the visible graphs' files
// and starts the user's editor on the list. The flavour holds what differs
// between the programs that use it.
//
// Threads: BuildGraphSet runs on the reloading thread while the
// user-interface thread waits; it reads the path and parameters and writes
// only the set it returns and the progress. Everything else runs on the
// user-interface thread.

#include <cstdint>
#include <string>
#include <vector>

#include "plot_framework/lists/editor_start.h"
#include "plot_framework/lists/graph_list_flavour.h"
#include "plot_framework/lists/graph_record.h"
#include "plot_framework/lists/list_file_stamp.h"
#include "plot_framework/lists/parameter_block.h"
#include "plot_framework/lists/profile_store.h"

namespace kor {

class GraphListDocument {
 public:
  // profile is borrowed and must outlive the document.
  GraphListDocument(GraphListFlavour flavour, ProfileStore& profile);

  // Another list: nothing of it is held until it is read.
  void SetPathName(const std::string& path);
  const std::string& GetPathName() const { return path_; }
  // Name of an untitled document; its list is made in the current folder,
  // at the first name of the title's row that holds nothing.
  void SetTitle(const std::string& title) { title_ = title; }

  ParameterBlock& Parameters() { return params_; }
  const ParameterBlock& Parameters() const { return params_; }
  const GraphListFlavour& Flavour() const { return flavour_; }

  int GraphCount() const { return static_cast<int>(graphs_.size()); }
  GraphRecord& Graph(int i) { return graphs_.at(static_cast<size_t>(i)); }
  const GraphRecord& Graph(int i) const { return graphs_.at(static_cast<size_t>(i)); }
  // The graphs as the Characteristics dialog leaves them: the next save
  // writes their lines, the next reload reads them back.
  void ReplaceGraphs(std::vector<GraphRecord> graphs) { graphs_ = std::move(graphs); }
  const std::string& ErrorText() const { return errorText_; }
  // Which graph lines the last reload read only in part (the words a form
  // left out are shown nowhere); empty when every line was read whole.
  const std::string& PartlyReadNotice() const { return partlyReadNotice_; }
  // Keeps the first 299 characters.
  void SetError(const std::string& text);
  double Frequency() const { return frequencyHz_; }
  const LoadProgress& Progress() const { return progress_; }

  // Parameters: the profile mirror first, then the file's lines (keys in the
  // file win). ReadParameters returns 0 when the file cannot be read.
  void ReadDefaultParameters();
  int ReadParameters();
  void ApplyPointColor();

  // Full reload: BuildGraphSet on the reloading thread, AdoptGraphSet on the
  // user-interface thread; ReloadAll does both here.
  GraphSet BuildGraphSet();
  void AdoptGraphSet(GraphSet set);
  void ReloadAll() { AdoptGraphSet(BuildGraphSet()); }
  // The last reload found the list written by another program and took
  // keys of it into Parameters().
  bool TookListKeys() const { return tookListKeys_; }
  // The list on disk is no longer the one read or written last.
  bool ListChangedOnDisk() const;
  // The X range moved while the last reload ran: its graphs were loaded
  // over the older one (the newer range stays in Parameters()).
  bool LoadedOverAnOlderXRange() const { return loadedOverOlderXRange_; }

  // Every graph over the current X range, without reading files.
  void RecomputeAll();

  // Results of SaveParameters and SaveAs.
  static constexpr int kSaved = 0;
  static constexpr int kSaveFailed = 1;  // SaveErrorText says why; the old file stays
  // The list on disk is no longer the one read or written last (another
  // program or window wrote it): nothing written; reload, then save.
  static constexpr int kListChangedOnDisk = 2;
  // The list did not load whole: writing it would drop what was not read.
  static constexpr int kListNotHeld = 3;

  // Writes the whole list and the profile mirror, with the lines of the list
  // that the document does not write itself (comments, keys of other tools)
  // as it read them. A failure leaves the plot shown: ErrorText stays.
  int SaveParameters();
  // The list under another name, with relative names rebased and the
  // document's own extra lines; the file there is replaced. A path that
  // names the list itself (the same file however spelled) is a plain save,
  // whose refusal SaveErrorText then gives. A failed Save As leaves the
  // document on its old file.
  int SaveAs(const std::string& path);
  // A save refused as kListChangedOnDisk that is not tried again: why, in
  // SaveErrorText (the list gone, no list now, or written once more).
  void ExplainListChangedOnDisk();
  // Why the last save or the writing of a new list failed; empty after a
  // successful save.
  const std::string& SaveErrorText() const { return saveErrorText_; }
  // Appends a graph line for dataPath (made relative). 0 on success, else 1.
  int AddDataFile(const std::string& dataPath);
  // After Save As: relative names made relative to the new folder.
  void RebaseRelativeNames(const std::string& previousPath);
  // 1 when the list's or a visible graph's file time differs from the one
  // seen last (all are stored anew).
  int UpdateFileTimes();
  // Every loader's RestoreRemovedFiles, between reloads.
  void RestoreRemovedFiles();
  // The first graph's loader that could not write its files beside the
  // data says why (FileGraphLoader::FileFailureText); empty when none.
  // Between reloads.
  std::string FileFailureText() const;

  // Starts the editor named by the parameter block on the list file; a
  // command not confirmed on this machine is started only after ask says yes.
  EditorStartResult OpenInEditor(const EditorQuestion& ask);

 private:
  // unwritten gets the lines of a list that could not be written, reason why.
  std::string PrepareDocumentFile(std::string& path, std::vector<std::string>& unwritten,
                                  std::string& reason) const;
  std::string WriteNewList(const std::string& dataPath, const std::string& listPath,
                           std::vector<std::string>& unwritten, std::string& reason) const;
  // The lines of the list for a reload; false (with set's error) when there
  // are none to read.
  bool ReadListForReload(GraphSet& set, std::vector<std::string>& lines);
  void ReadGraphLines(GraphSet& set, const std::vector<std::string>& lines);
  // guarded: nothing is written over a list another program wrote since.
  int WriteList(bool guarded);
  void LoadGraph(GraphSet& set, int index, const GraphLine& line);
  double LoadExpressionGraph(GraphSet& set, GraphRecord& graph);
  // Loads one data file; the points, or empty with a reason in errorName.
  GraphPoints LoadDataFile(const GraphSet& set, GraphRecord& graph, FileGraphLoader& loader,
                           const std::string& name, std::string& errorName);
  void RecomputeExpressionGraph(GraphRecord& graph);
  GraphRange Range() const { return RangeOf(params_); }
  static GraphRange RangeOf(const ParameterBlock& p) {
    return GraphRange{p.Xmin, p.Xmax, p.nXType};
  }
  static int UpdateTimes(const std::string& listPath, int64_t& listTime,
                         std::vector<GraphRecord>& graphs);

  GraphListFlavour flavour_;
  ProfileStore& profile_;
  ParameterBlock params_;
  std::string path_;
  std::string title_;
  std::vector<GraphRecord> graphs_;
  std::string errorText_;
  double frequencyHz_ = 1e10;
  int64_t documentFileTime_ = 0;
  LoadProgress progress_;
  // The list as last read or written whole: its lines, its stamp then, and
  // whether the document holds all its graphs (a save may replace it).
  std::vector<std::string> listLines_;
  ListFileStamp listStamp_;
  bool listHeld_ = false;
  // The parameter block as the list gave it at the last read or write: a
  // key that differs from it now was changed by the document.
  std::vector<std::string> listKeys_;
  // The last reload took keys of a list another program wrote.
  bool tookListKeys_ = false;
  bool loadedOverOlderXRange_ = false;
  // The list made for a data file could not be written: it lives in
  // listLines_ only.
  bool listUnwritten_ = false;
  // The list began with a byte-order mark: a save writes it back.
  bool listByteOrderMark_ = false;
  std::string partlyReadNotice_;
  std::string saveErrorText_;
};

}  // namespace kor
