#pragma once
// Every name a program of the suite reads, writes or removes, with the rule
// its opening follows. Every write and every removal takes its row: the
// writers (AtomicFileWriter, WriteFileAtomically, OpenStreamedForWriting)
// and RemoveProgramFile read the rule from it, so a name without a row can
// be neither written nor removed. The rules:
//   kRead          OpenRegularFile: a link is followed; anything but a
//                  regular file is refused at once ("not a regular file"),
//                  a FIFO or device is never opened blocking.
//   kWriteFollow   AtomicFileWriter: a name the user gave; a link is
//                  followed to its file, which is replaced keeping its
//                  mode, owner and group; a character device or a FIFO with
//                  a reader takes the text; a FIFO without a reader, block
//                  device, socket or folder is refused at once.
//   kWriteReplace  AtomicFileWriter: a name the program picks beside its
//                  input; a link there is replaced, never followed;
//                  anything but a file or a link is refused.
//   kStreamed      OpenStreamedForWriting: written while the run goes on;
//                  the kinds as kWriteFollow, a regular file is locked and
//                  truncated in place.
//   kProfile       ProfileSettingsStore: a link to a regular file is
//                  followed; a character device keeps nothing; a FIFO,
//                  block device, socket or folder keeps nothing and the
//                  program says once that the settings are not kept.
// A removal (RemoveProgramFile) takes only a regular file: a link is
// followed as the row's writes follow it (kWriteReplace removes the link
// itself, and so does a Delete button, kRemovedAsNamed); a FIFO, socket,
// device or folder stays.
// README.md lists the same table; the programs' tests plant every kind of
// file at every name of it.

namespace platform {

enum class FileRule { kRead, kWriteFollow, kWriteReplace, kStreamed, kProfile };

// Whether the program removes the file at the name.
enum class FileRemoval {
  kNever,
  kRemoved,  // removed (a file left over)
  kRenewed,  // removed and written anew later: the new file keeps the old
             // one's mode, owner and group
  // Removed by a Delete button whose question names the name: a link there
  // goes itself, never the file in another folder it leads to.
  kRemovedAsNamed,
};

struct ProgramFile {
  const char* program;
  const char* name;  // for the task "wg", the emitter file "d8.dat"
  const char* what;
  FileRule rule;
  FileRemoval removal = FileRemoval::kNever;
};

namespace files {

inline constexpr char kSolvers[] = "kor_vxx, kor_vxh";

inline constexpr ProgramFile kTask{kSolvers, "wg.tpl", "task file", FileRule::kRead};
inline constexpr ProgramFile kTaskInput{
    kSolvers, "inc.txt", "included, permittivity and port signal files", FileRule::kRead};
inline constexpr ProgramFile kPreprocessedTask{
    kSolvers, "wg.tpl~$Prepr$~123-AbCdEf",
    "preprocessed task, in the temporary folder, its user's only, removed after loading and by a "
    "forced end",
    FileRule::kWriteReplace, FileRemoval::kRemoved};
inline constexpr ProgramFile kSignal{kSolvers, "wg.t", "signal file", FileRule::kStreamed};
inline constexpr ProgramFile kFieldFrame{kSolvers, "wg.ex",
                                         "field frame, removed at each step's start",
                                         FileRule::kWriteFollow, FileRemoval::kRenewed};
inline constexpr ProgramFile kTopology{kSolvers, "wg.tt", "topology, removed at each step's start",
                                       FileRule::kWriteFollow, FileRemoval::kRenewed};
// One writer makes the solvers' S-matrix and KORLOBE's export to one.
inline constexpr ProgramFile kSMatrix{
    "kor_vxx, kor_vxh, KORLOBE", "wg.s",
    "S-matrix, also of the export to an S-matrix (an empty one its lock made is removed)",
    FileRule::kWriteFollow, FileRemoval::kRemoved};
inline constexpr ProgramFile kPermittivityMap{kSolvers, "wg.eps", "permittivity map",
                                              FileRule::kWriteFollow};
inline constexpr ProgramFile kFieldDistribution{
    kSolvers, "d1.dat", "field distribution and its phase and amplitude files",
    FileRule::kWriteFollow};
inline constexpr ProgramFile kEmitterOutput{
    kSolvers, "d8.dat", "emitter file of a directional pattern", FileRule::kWriteFollow};
inline constexpr ProgramFile kTimeReportX{"kor_vxx", "wg.timing_X_linux64.txt", "/Time report",
                                          FileRule::kWriteFollow};
inline constexpr ProgramFile kTimeReportH{"kor_vxh", "wg.timing_H_linux64.txt", "/Time report",
                                          FileRule::kWriteFollow};
inline constexpr ProgramFile kTimeExport{
    kSolvers, "times.txt", "Export to TXT of the calculation times", FileRule::kWriteFollow};
inline constexpr ProgramFile kTaskCopy{kSolvers, "copy.tpl", "File > Save As of the task",
                                       FileRule::kWriteFollow};
inline constexpr ProgramFile kSolverProfileX{"kor_vxx", "Solvixar_X.ini", "profile",
                                             FileRule::kProfile};
inline constexpr ProgramFile kSolverProfileH{"kor_vxh", "Solvixar_H.ini", "profile",
                                             FileRule::kProfile};
inline constexpr ProgramFile kWindowProfile{kSolvers, "win.ini", "window profile",
                                            FileRule::kProfile};
inline constexpr ProgramFile kSMatrixShown{"KORPLOT", "wg.s", "S-matrix file shown",
                                           FileRule::kRead};
inline constexpr ProgramFile kPlotListRead{"KORPLOT", "wg.soc", "list read", FileRule::kRead};
inline constexpr ProgramFile kPlotListMade{
    "KORPLOT", "wg.soc", "list made beside an opened data file (any file there: the spare name)",
    FileRule::kWriteReplace};
inline constexpr ProgramFile kPlotSpareList{"KORPLOT", "wg.$OC", "spare list name",
                                            FileRule::kWriteReplace};
inline constexpr ProgramFile kPlotNewList{
    "KORPLOT", "KORGRO1",
    "list of a new document, in the current folder (taken: the next free name; removed when "
    "its first write fails)",
    FileRule::kWriteReplace, FileRemoval::kRemoved};
inline constexpr ProgramFile kPlotListSaveAs{
    "KORPLOT", "mine.soc", "list saved (File > Save, Save As)", FileRule::kWriteFollow};
inline constexpr ProgramFile kPlotProfile{"KORPLOT", "KORPLOT.ini", "profile", FileRule::kProfile};
inline constexpr ProgramFile kEmitters{"KORLOBE", "d8.dat", "emitter file", FileRule::kRead};
inline constexpr ProgramFile kLobeListRead{"KORLOBE", "d8.dop", "list read", FileRule::kRead};
inline constexpr ProgramFile kLobeListMade{
    "KORLOBE", "d8.dop", "list made beside an opened data file (any file there: the spare name)",
    FileRule::kWriteReplace};
inline constexpr ProgramFile kLobeSpareList{"KORLOBE", "d8.$op", "spare list name",
                                            FileRule::kWriteReplace};
inline constexpr ProgramFile kLobeNewList{
    "KORLOBE", "KORVXOS1",
    "list of a new document, in the current folder (taken: the next free name; removed when "
    "its first write fails)",
    FileRule::kWriteReplace, FileRemoval::kRemoved};
inline constexpr ProgramFile kLobeListSaveAs{
    "KORLOBE", "mine.dop", "list saved (File > Save, Save As)", FileRule::kWriteFollow};
inline constexpr ProgramFile kSMatrixExport{"KORLOBE", "wg.s",
                                            "export to an S-matrix, and its Delete button",
                                            FileRule::kWriteFollow, FileRemoval::kRemovedAsNamed};
inline constexpr ProgramFile kPatternResult{"KORLOBE", "d8.dat~~tempDia1",
                                            "pattern result file, removed when its graph goes",
                                            FileRule::kWriteReplace, FileRemoval::kRemoved};
inline constexpr ProgramFile kPatternCache{
    "KORLOBE", "d8.dat_Temp1",
    "pattern cache, removed when unreadable or with a small array's graph", FileRule::kWriteReplace,
    FileRemoval::kRemoved};
inline constexpr ProgramFile kPatternCacheCheck{
    "KORLOBE", "d8.dat_Temp1.chk", "pattern cache's check file, removed before the cache's write",
    FileRule::kWriteReplace, FileRemoval::kRemoved};
inline constexpr ProgramFile kDeviation{
    "KORLOBE", "d8dev.dat", "deviation dialogs' emitter and pattern files", FileRule::kWriteFollow};
inline constexpr ProgramFile kLobeProfile{"KORLOBE", "KORLOBE.ini", "profile", FileRule::kProfile};
inline constexpr ProgramFile kFieldFrameShown{"Ornavux", "wg.ex", "field frame shown",
                                              FileRule::kRead};
inline constexpr ProgramFile kTopologyShown{"Ornavux", "wg.tt", "topology shown", FileRule::kRead};
inline constexpr ProgramFile kFieldViewerProfile{"Ornavux", "Ornavux.ini", "profile",
                                                 FileRule::kProfile};
inline constexpr ProgramFile kPrintToFile{"every window program", "plot.pdf",
                                          "File > Print to a PDF file", FileRule::kWriteFollow};
inline constexpr ProgramFile kFileDialogState{"every window program", "QtProject.conf",
                                              "file dialogs' state, kept by Qt",
                                              FileRule::kProfile};

}  // namespace files

inline constexpr const ProgramFile* kProgramFiles[] = {
    &files::kTask,
    &files::kTaskInput,
    &files::kPreprocessedTask,
    &files::kSignal,
    &files::kFieldFrame,
    &files::kTopology,
    &files::kSMatrix,
    &files::kPermittivityMap,
    &files::kFieldDistribution,
    &files::kEmitterOutput,
    &files::kTimeReportX,
    &files::kTimeReportH,
    &files::kTimeExport,
    &files::kTaskCopy,
    &files::kSolverProfileX,
    &files::kSolverProfileH,
    &files::kWindowProfile,
    &files::kSMatrixShown,
    &files::kPlotListRead,
    &files::kPlotListMade,
    &files::kPlotSpareList,
    &files::kPlotNewList,
    &files::kPlotListSaveAs,
    &files::kPlotProfile,
    &files::kEmitters,
    &files::kLobeListRead,
    &files::kLobeListMade,
    &files::kLobeSpareList,
    &files::kLobeNewList,
    &files::kLobeListSaveAs,
    &files::kSMatrixExport,
    &files::kPatternResult,
    &files::kPatternCache,
    &files::kPatternCacheCheck,
    &files::kDeviation,
    &files::kLobeProfile,
    &files::kFieldFrameShown,
    &files::kTopologyShown,
    &files::kFieldViewerProfile,
    &files::kPrintToFile,
    &files::kFileDialogState,
};

// The rule's name as the README's table gives it.
constexpr const char* RuleName(FileRule rule) {
  switch (rule) {
    case FileRule::kRead:
      return "read";
    case FileRule::kWriteFollow:
      return "write, link followed";
    case FileRule::kWriteReplace:
      return "write, link replaced";
    case FileRule::kStreamed:
      return "written while the run goes, link followed";
    case FileRule::kProfile:
      return "profile";
  }
  return "";
}

// The removal's name as the README's table gives it.
constexpr const char* RemovalName(FileRemoval removal) {
  switch (removal) {
    case FileRemoval::kNever:
      return "never";
    case FileRemoval::kRemoved:
      return "removed";
    case FileRemoval::kRenewed:
      return "removed, new file keeps mode and owner";
    case FileRemoval::kRemovedAsNamed:
      return "removed, a link itself";
  }
  return "";
}

// True when the rule follows a link at the name (for writing and removing).
constexpr bool FollowsLinks(FileRule rule) {
  return rule != FileRule::kWriteReplace;
}

// True when the removal of the row's name follows a link there.
constexpr bool RemovalFollowsLinks(const ProgramFile& file) {
  return FollowsLinks(file.rule) && file.removal != FileRemoval::kRemovedAsNamed;
}

}  // namespace platform
