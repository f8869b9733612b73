#pragma once
// CKorVXH_Indan: the task model. It has the preprocessor turn a task file
// into a temporary plain text, counts the steps of that text, and reads the
// four sections of one step into its records: "#PARM" into the parameters,
// "#TOPOLOGY" and "#LINK_LIST" into the topology, "#OUTPUT" into the output
// record. The calculation object owns one model and drives it:
//
//   SetTaskFile(name); n <= CountStepsInFile(name); SetStepNumber(n);
//   LoadParmUpToStep(); LoadTopology(); LoadLinkList(); LoadOutput();
//
// testing HasError after each call. To reload the step it runs the four
// loads again.
//
// The text as the model reads it: lines of at most 19998 characters, blanks
// squeezed, empty lines and lines beginning with "!" skipped, a line
// beginning with "#EOF" ends it (and is required). Steps run from "#STEP" to
// "#END_STEP"; inside a step the sections "#PARM" .. "#END_PARM",
// "#TOPOLOGY" .. "#END_TOPOLOGY", "#LINK_LIST" .. "#END_LINK" and
// "#OUTPUT" .. "#END_OUTPUT" may stand in any order and are all required.
// Tags and keywords match as prefixes of the squeezed line.
//
// The preprocessed text is a file of the model's own in the system's
// temporary folder (so a task never changes its own folder), named after
// the task file with "~$Prepr$~", the process id and a unique part. The
// model deletes it on Reset (so at the next SetTaskFile, unless that one
// reuses it), in its destructor, and as soon as an operation ends with an
// error; a forced end of the process deletes it too. Only its user may read
// it (mode 0600).
//
// Errors go into the model's holder; the first one stands and every later
// operation except SetTaskFile, Reset and the accessors returns at once
// until SetTaskFile or Reset clears it. One thread at a time; no lock.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/indan_param.h"
#include "foundation/task/indan_output.h"
#include "foundation/task/indan_topology.h"
#include "platform/file_identity.h"

namespace kor {

// The longest line of the preprocessed text, without its line end.
inline constexpr size_t kMaxTaskLineLength = 19998;
// The longest temporary-file path the model accepts.
inline constexpr size_t kMaxTaskTempPathLength = 259;
// The longest task file name the model accepts.
inline constexpr size_t kMaxTaskFileNameLength = 30000;
// Different frequencies one S-matrix file may receive from a whole task.
inline constexpr int kMaxSMatrixFrequencies = 99;

// Blanks and TABs at the start of line dropped; after a character that is
// neither, a run of them is cut to its first character, except the first
// such run of the line, which becomes one blank.
void SqueezeBlanks(std::string& line);

class CKorVXH_Indan {
 public:
  CKorVXH_Indan();
  virtual ~CKorVXH_Indan();
  CKorVXH_Indan(const CKorVXH_Indan&) = delete;
  CKorVXH_Indan& operator=(const CKorVXH_Indan&) = delete;

  // Where the model shows its status-pane-0 texts ("Load prepr." and
  // "UnLoad prepr."): the calculation's host. Null shows nothing.
  void SetStatusPane0(std::function<void(const std::string&)> show) { pane0_ = std::move(show); }

  // Reset; then checks and remembers the file, finds its folder, chooses the
  // temporary name and preprocesses the file into it.
  void SetTaskFile(const std::string& taskFile);
  void SetTaskFileText(const char* taskFile);
  // SetTaskFile, then CountSteps; 0 on any error.
  int CountStepsInFile(const std::string& taskFile);
  // Steps of the preprocessed text after the task-wide checks (steps paired,
  // "#EOF", at most 99 frequencies per S-matrix file); 0 on any error.
  int CountSteps();
  void SetStepNumber(int step) { step_ = step; }
  // LoadParm for steps 1 .. the current step, in order: units and values of
  // earlier steps stay in force, every step states X_MIN .. FREQ itself.
  void LoadParmUpToStep();
  void LoadParm(int step);
  void LoadTopology();
  void LoadLinkList();
  // "#OUTPUT" of the current step, then the S-matrix window and frequency
  // rules.
  void LoadOutput();
  // SetTaskFile, the count, and the four loads of step n.
  void LoadStep(const std::string& taskFile, int n);
  // Output record and parameters reset, step 0, error cleared, the
  // temporary file deleted, names emptied, text closed. The topology is left
  // (LoadTopology clears it).
  void Reset();

  // Preprocessor runs since the model was made. SetTaskFile of the file the
  // model holds the text of reuses that text while neither the task file
  // nor any file it includes has changed, so a run of many steps
  // preprocesses once.
  int PreprocessRuns() const { return preprocessRuns_; }
  // Lines read from the preprocessed text since the model was made: the
  // work its loads do (loading any one step costs a pass over the text and
  // the sections it reads, not a pass per earlier step).
  int64_t LinesRead() const { return linesRead_; }

  // Records (owned by the model).
  CKorVXH_IndanParam* GetParam() { return &param_; }
  const CKorVXH_IndanParam* GetParam() const { return &param_; }
  CKorVXH_IndanTopology* GetTopology() { return &topology_; }
  const CKorVXH_IndanTopology* GetTopology() const { return &topology_; }
  CKorVXH_IndanOutput* GetOutput() { return &output_; }
  const CKorVXH_IndanOutput* GetOutput() const { return &output_; }

  // Folder of the task file: absolute, without a final '/' ("" for the root).
  const std::string& GetTaskFolder() const { return taskFolder_; }
  const std::string& GetTaskFileName() const { return taskFileName_; }
  // The preprocessed text's path; "" while there is none.
  const std::string& GetTemporaryFileName() const { return tempFileName_; }
  std::string GetErrorText() const { return error_.GetText(); }
  int HasError() const { return error_.IsError(); }
  const CKorLibError& GetError() const { return error_; }
  int GetStepNumber() const { return step_; }

  // Values of the loaded step, in metres and seconds.
  void GetBounds(double& xMin, double& xMax, double& yMin, double& yMax) const {
    param_.GetBounds(xMin, xMax, yMin, yMax);
  }
  void GetGridSize(int& nX, int& nY) const {
    nX = param_.GetNX();
    nY = param_.GetNY();
  }
  double GetDelta() const { return param_.GetDelta(); }
  double GetTmin() const { return param_.GetTmin(); }
  double GetTimeStep() const { return param_.GetTimeStep(); }
  int GetStepCount() const { return param_.GetStepCount(); }
  int GetBlockCount() const { return topology_.GetBlockCount(); }
  int IsBlockCountValid() const { return topology_.IsBlockCountValid(); }

 private:
  // Sets the error unless one is set already (the first error stands).
  void Fail(const std::string& text);
  void ShowPane0(const std::string& text) const {
    if (pane0_) pane0_(text);
  }
  // After an operation that ended with an error: the text is closed and
  // deleted at once.
  void DropTextAfterError();
  void RemoveTemporaryFile();
  void CloseTextDescriptor();
  void SetTaskFolder();
  bool ChooseTemporaryName();
  void Preprocess();

  // Reading the preprocessed text.
  void OpenPreprFile();
  void ClosePreprFile();
  // One squeezed, non-empty line without its line end: 0, or -1 at "#EOF",
  // at the end of the text or on an error.
  int ReadLine(std::string& line);
  // One line of the section being read: 0, or -1 at its end tag or on an
  // error.
  int ReadSectionLine(std::string& line);
  // One block of "#TOPOLOGY": its "BLOCK " line and further lines, each
  // ended by a line feed: 0, or -1 at the section's end or on an error.
  int ReadBlockText(std::string& text);
  void SeekStep(int step);
  // 0 when the step holds the section (the text then stands after its start
  // line); -1 otherwise, with the text closed and no error set.
  int FindSection(const char* startTag, const char* endTag);
  int SeekSectionStart();
  int CountStepsAndCheck();

  std::function<void(const std::string&)> pane0_;
  CKorVXH_IndanTopology topology_;
  std::string endTag_;
  std::string startTag_;
  int step_ = 0;
  std::FILE* stream_ = nullptr;
  CKorVXH_IndanParam param_;
  CKorVXH_IndanOutput output_;
  CKorLibError error_;
  std::string taskFolder_;
  std::string taskFileName_;
  std::string tempFileName_;
  // The temporary file while the text is written into it.
  int textFd_ = -1;
  // Its slot for a forced end of the process (platform/forced_end_files.h).
  int forcedEndSlot_ = -1;
  // Offset in the preprocessed text just after the "#STEP" line of step k+1,
  // found by CountSteps, so that a step is reached without reading the
  // steps before it (a task of many steps loads in linear time).
  std::vector<long> stepOffsets_;
  int64_t linesRead_ = 0;

  // What a file the text came from looked like when it was read.
  struct SourceStamp {
    std::string path;
    platform::FileIdentity identity;
    int64_t changedNs = 0;
    bool operator==(const SourceStamp&) const = default;
  };
  static bool StampOf(const std::string& path, SourceStamp& stamp);
  // True (with the records reset and the text kept) when the text of
  // taskFile is at hand and still what its files give.
  bool ReuseText(const std::string& taskFile);
  std::vector<SourceStamp> sources_;
  int preprocessRuns_ = 0;
  // Steps of the text as CountSteps found them; -1 until it has.
  int countedSteps_ = -1;
};

}  // namespace kor
