/*
 * Builds the plain-text timing report of a calculation's time log. TakeTimeLogSnapshot copies the
 * shared log under its mutex, and every formatter after it reads only that snapshot and the
 * ReportInputs, so the text stays the same while the solver keeps writing to the log.
 * BuildTimeReport writes a header and then one section per step through FormatStepTiming. Each
 * section's phase rows come from kPhaseRows, with C1 and C8 adjusted by ShownTicks. The summary
 * table and the run totals follow. SumStepPhases is the one place where ticks become group sums,
 * and the step sections, the summary rows and the ALL row all reuse it, so their totals agree.
 */
#include "solver/app/time_report/time_report.h"

#include <cinttypes>
#include <cmath>
#include <mutex>

#include "platform/c_locale.h"

using kor::core::StepPhase;
using kor::core::StepTiming;
using platform::FormatC;

namespace kor::app {

namespace {

// Every report line ends with this pair. FormatPhaseLine writes the same "\r\n" itself, so both
// must change together.
constexpr const char* kLineEnd = "\r\n";

void Line(std::string& out, const std::string& text) {
  out += text;
  out += kLineEnd;
}

// For example, 2,500,000 ticks at 1,000,000 Hz give 2.5 s.
double Seconds(const TimeLogSnapshot& log, int64_t ticks) {
  // A log without a counter frequency has no seconds to show.
  return log.timerFrequency > 0 ? static_cast<double>(ticks) / log.timerFrequency : 0.0;
}

int64_t Ticks(const StepTiming& step, StepPhase phase) {
  return step.Ticks(phase);
}

// "[d]": the duration text and the seconds.
std::string WithSeconds(double seconds) {
  // For example, 2.5 gives "0:00:02.500  (2.500000 s)".
  return FormatC("%s  (%.6f s)", FormatDuration(seconds).c_str(), seconds);
}

// The fields are fixed-width and zero-padded, in year-month-day hour:minute:second order, and are
// printed as given with no range check.
std::string DateTime(const kor::core::LocalTime& t) {
  return FormatC("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                 t.second);
}

// C8 has no counter of its own: its row stands for what the loop leaves to
// no phase.
constexpr StepPhase kLoopOverheadRow = StepPhase::Count;

// One row of a step's phase table. The group heading, when set, opens a new block of rows.
struct PhaseRow {
  const char* group;  // printed before the row when not null
  const char* name;
  StepPhase phase;
};

// The array order is the print order. Each row's phase goes through ShownTicks, so only the C1 and
// C8 rows show derived values. B5 and B5a are listed although they lie inside B4, and
// SumStepPhases leaves them out of B for that reason.
constexpr PhaseRow kPhaseRows[] = {
    {" A. PREPROCESSOR AND INPUT", "A1 Release of data of the previous step",
     StepPhase::PreviousStepRelease},
    {nullptr, "A2 Preprocessor: macro expansion of .tpl", StepPhase::Preprocessor},
    {nullptr, "A3 Reading #PARM/#TOPOLOGY/#LINK_LIST/#OUTPUT", StepPhase::SectionReading},
    {" B. PREPARATION FOR THE CALCULATION", "B1 Output files: delete old, create signal file",
     StepPhase::OutputFilesSetup},
    {nullptr, "B2 FIELD_DISTRIBUTION: create files", StepPhase::FieldDistributionFiles},
    {nullptr, "B3 Grid memory: allocation and zeroing", StepPhase::GridAllocation},
    {nullptr, "B4 Blocks on the grid (eps, metal, ports), total", StepPhase::BlocksOnGrid},
    {nullptr, "B5   incl. writing eps-distribution file(s)", StepPhase::EpsFileWrites},
    {nullptr, "B5a  incl. FILE blocks (distribution from file)", StepPhase::EpsFileBlocks},
    {nullptr, "B6 eps -> node admittance", StepPhase::AdmittanceConversion},
    {nullptr, "B7 Writing TOPOLOGY file", StepPhase::TopologyFile},
    {" C. TIME LOOP", "C1 Port excitation (calculation)", StepPhase::PortPhase},
    {nullptr, "C2 Scattering in the grid nodes (calculation)", StepPhase::NodePass},
    {nullptr, "C3 Block nodes: metal/absorber/ports (calc.)", StepPhase::BlockNodes},
    {nullptr, "C4 Writing nT and port signals to file (disk)", StepPhase::SignalFileWrites},
    {nullptr, "C5 Writing FIELDS file (disk)", StepPhase::FieldFileWrites},
    {nullptr, "C6 FIELD_DISTRIBUTION accumulation", StepPhase::FieldDistributionSums},
    {nullptr, "C7 Status bar updates", StepPhase::StatusTexts},
    {nullptr, "C8 Loop overhead (not attributed)", kLoopOverheadRow},
    {nullptr, "   Time loop, total (wall)", StepPhase::LoopTotal},
    {" D. POSTPROCESSOR", "D1 FIELD_DISTRIBUTION: .AMP/.FAZ/.DAT, dir. pattern",
     StepPhase::DistributionResults},
    {nullptr, "D2 S-matrix (.s)", StepPhase::SMatrix},
    {" E. OTHER", "E1 Sound signal at the end of the step", StepPhase::Melody},
};

// The ticks a phase line shows: C1 without the port-file writes it
// includes, and C8 as what the loop's total leaves to no phase (with C1 as
// counted, so C4 is taken once).
int64_t ShownTicks(const StepTiming& step, StepPhase phase) {
  // C1's counter includes the C4 writes, so they are taken out here. For example, C1 = 10 s with
  // C4 = 3 s shows 7 s.
  if (phase == StepPhase::PortPhase)
    return Ticks(step, StepPhase::PortPhase) - Ticks(step, StepPhase::SignalFileWrites);
  // Example: a loop total of 20 s, with C1 10 (including C4 3), C2 6, C3 1, C5 0.5, C6 0.5 and C7
  // 0.2, leaves 20 - 18.2 = 1.8 s for C8. C4 is not subtracted separately, because C1 already
  // holds it.
  if (phase == kLoopOverheadRow) {
    return Ticks(step, StepPhase::LoopTotal) -
           (Ticks(step, StepPhase::PortPhase) + Ticks(step, StepPhase::NodePass) +
            Ticks(step, StepPhase::BlockNodes) + Ticks(step, StepPhase::FieldFileWrites) +
            Ticks(step, StepPhase::FieldDistributionSums) + Ticks(step, StepPhase::StatusTexts));
  }
  // Every other row, the loop total included, shows its own counter unchanged.
  return Ticks(step, phase);
}

// These 78-character rules are used in two ways: the equals line frames the whole report, and the
// dash line separates the steps and the summary.
const std::string kEqualsLine(78, '=');
const std::string kDashLine(78, '-');

// The formulas in these notes describe SumStepPhases (pure calculation and disk write). If the
// sums change, the notes must change too, or the report contradicts itself.
constexpr const char* kNotes[] = {
    "  Pure calculation = C1 + C2 + C3 (port excitation, scattering in the grid,",
    "  block nodes) without disk writes, preprocessor, preparation, FIELDS,",
    "  FIELD_DISTRIBUTION and postprocessor.",
    "  Disk write = B1 + B2 + B5 + B7 + C4 + C5 (FIELD_DISTRIBUTION is shown in C6).",
    "  B5 and B5a are parts of B4; both are zero when the project does not use",
    "  distribution files (.eps: eps or plasma N/B/Y).",
    "  The old 'ElapsTime' in the status bar is measured as before (whole seconds).",
};

// Prints one row per step from SumStepPhases and adds each row into all. The caller passes all
// zeroed, and AppendTotals reads it afterwards, so this must run first.
void AppendSummary(std::string& out, const TimeLogSnapshot& log, StepSums& all) {
  Line(out, kDashLine);
  Line(out, " SUMMARY FOR ALL STEPS (h:mm:ss.mmm)");
  Line(out, kDashLine);
  Line(out,
       " Step  Prepr+input  Preparation    Time loop   Pure calc.   Disk write    Postproc.  "
       "      Sound   Step total  State");
  // Eight 12-character columns in the header's order. The Sound column is the E group (other).
  auto columns = [](const StepSums& s) {
    return FormatC("%12s %12s %12s %12s %12s %12s %12s %12s",
                   FormatDuration(s.preprocessor).c_str(), FormatDuration(s.preparation).c_str(),
                   FormatDuration(s.timeLoop).c_str(), FormatDuration(s.pureCalculation).c_str(),
                   FormatDuration(s.diskWrite).c_str(), FormatDuration(s.postprocessor).c_str(),
                   FormatDuration(s.other).c_str(), FormatDuration(s.stepTotal).c_str());
  };
  for (const StepTiming& step : log.steps) {
    const StepSums s = SumStepPhases(log, step);
    all.preprocessor += s.preprocessor;
    all.preparation += s.preparation;
    all.timeLoop += s.timeLoop;
    all.pureCalculation += s.pureCalculation;
    all.diskWrite += s.diskWrite;
    all.postprocessor += s.postprocessor;
    all.other += s.other;
    all.stepTotal += s.stepTotal;
    // The step number is right-aligned to four places, then the columns, then the state word.
    Line(out, FormatC(" %4d %s  %s", step.step, columns(s).c_str(), StepStateText(step.state)));
  }
  // With no steps, this row and every later total built from all read 0:00:00.000.
  Line(out, " ALL  " + columns(all));
  Line(out, "");
}

void AppendTotals(std::string& out, const TimeLogSnapshot& log, const StepSums& all) {
  // The preprocessing before the steps belongs to no step. It is therefore added to the step
  // totals only in the "Total of all phases" line.
  const double preprocessing = Seconds(log, log.preprocessingTicks);
  Line(out,
       " Preprocessor before the steps (Run all, count of steps) : " + WithSeconds(preprocessing));
  Line(out, " PURE CALCULATION TIME, all steps                          : " +
                WithSeconds(all.pureCalculation));
  Line(out, " Total of all phases, all steps                            : " +
                WithSeconds(preprocessing + all.stepTotal));
  const double wall = Seconds(log, log.runWallTicks);
  // This line appears only when a run wall time exists. While the run goes on, the snapshot
  // measured it up to nowTicks, and "(running)" marks it.
  if (log.runWallTicks > 0) {
    Line(out, " TOTAL CALCULATION TIME (wall, from Run to the end)       : " + WithSeconds(wall) +
                  (log.runInProgress ? " (running)" : ""));
  }
  // A negative value, such as the snapshot's default of -1, means no CPU time was taken, and the
  // CPU lines are left out.
  if (log.userSeconds >= 0) {
    Line(out, " CPU time of the calculation thread (reference, ~16 ms accuracy):");
    Line(out,
         "   user " + WithSeconds(log.userSeconds) + ", system " + WithSeconds(log.kernelSeconds));
    // For example, user 8 s plus system 2 s over 20 s of wall time gives 50.0 %. The wall > 0
    // guard also covers a zero timer frequency, which makes wall 0.
    if (log.runWallTicks > 0 && wall > 0) {
      Line(out, FormatC("   CPU / wall = %.1f %% (the rest - waiting: disk, swap, sound signal, "
                        "window messages)",
                        (log.userSeconds + log.kernelSeconds) * 100 / wall));
    }
  }
}

}  // namespace

// Any value other than the four core constants, including a state never set, reads "not run".
const char* StepStateText(int state) {
  switch (state) {
    case kor::core::kStepRunning:
      return "running";
    case kor::core::kStepFinished:
      return "finished";
    case kor::core::kStepStopped:
      return "stopped by user";
    case kor::core::kStepError:
      return "error";
    default:
      return "not run";
  }
}

// Every field is copied inside one critical section, so the values belong to the same moment.
TimeLogSnapshot TakeTimeLogSnapshot(kor::core::CalcTimeLog& log, int64_t nowTicks) {
  TimeLogSnapshot copy;
  StepTiming current;
  {
    std::lock_guard<std::mutex> lock(log.lock);
    copy.timerFrequency = log.timerFrequency;
    copy.preprocessingTicks = log.preprocessingTicks;
    copy.runWallTicks = log.runWallTicks;
    copy.runInProgress = log.runAllInProgress != 0;
    copy.runAll = log.lastRunWasRunAll != 0;
    copy.userSeconds = log.userSeconds;
    copy.kernelSeconds = log.kernelSeconds;
    copy.runStartTime = log.runStartTime;
    copy.projectPath = log.projectPath;
    copy.kernelName = log.kernelName;
    copy.steps = log.finished;
    current = log.current;
    // The stored wall ticks are replaced by the time from runStart to nowTicks. nowTicks must come
    // from the same counter as runStart, as CurrentReportInputs does with NowTicks.
    if (copy.runInProgress) copy.runWallTicks = nowTicks - log.runStart;
  }
  // This runs after the lock is released. A current record with step number 0 is never added. A
  // current record that is no longer running is added only when the finished list is empty.
  if (current.step != 0 && (current.state == kor::core::kStepRunning || copy.steps.empty()))
    copy.steps.push_back(std::move(current));
  return copy;
}

// nowTicks is read first, so it is the moment closest to the log. buildDate is this file's compile
// date from __DATE__.
ReportInputs CurrentReportInputs() {
  ReportInputs inputs;
  inputs.nowTicks = kor::core::NowTicks();
  inputs.now = kor::core::LocalTime::Now();
  inputs.buildDate = __DATE__;
  inputs.computer = platform::ReadComputerInfo();
  inputs.peakMemoryBytes = platform::PeakResidentBytes();
  return inputs;
}

// This is a plain substring test: any name holding "_X" anywhere counts, not only at the end.
bool IsXModeKernel(const std::string& kernelName) {
  return kernelName.find("_X") != std::string::npos;
}

// Example: "/data/run.v1/task.tpl" with an X kernel gives
// "/data/run.v1/task.timing_X_linux64.txt". For "/data/run.v1/task", the last dot lies before
// nameStart, so nothing is cut. For "/d/.cfg", the dot equals nameStart and the name is kept
// whole. Only '/' counts as a separator.
std::string GetTimeReportFileName(const std::string& taskPath, const std::string& kernelName) {
  const size_t nameStart = taskPath.rfind('/') == std::string::npos ? 0 : taskPath.rfind('/') + 1;
  const size_t dot = taskPath.rfind('.');
  std::string name = taskPath;
  if (dot != std::string::npos && dot > nameStart) name.erase(dot);
  name += ".timing_";
  name += IsXModeKernel(kernelName) ? "X_" : "H_";
  name += "linux64.txt";
  return name;
}

// Example: 3725.4567 s rounds to 3,725,457 ms, giving hours 1, minutes 62 % 60 = 2, seconds 3725 %
// 60 = 5 and ms 457, so "1:02:05.457". The sign is chosen before rounding.
std::string FormatDuration(double seconds) {
  const char* sign = seconds < 0 ? "-" : "";
  // Far beyond any run; keeps the rounding within int64.
  const double magnitude = std::fmin(std::fabs(seconds), 9.0e15);
  const int64_t ms = std::isfinite(magnitude) ? std::llround(magnitude * 1000) : 0;
  return FormatC("%s%" PRId64 ":%02d:%02d.%03d", sign, ms / 3600000,
                 static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                 static_cast<int>(ms % 1000));
}

// Example: 1.5 s of a 6 s step shows 25.00 %. The line carries its own CR LF, so callers append it
// with += rather than Line.
std::string FormatPhaseLine(const std::string& name, double seconds, double stepTotal) {
  if (stepTotal > 0) {
    return FormatC("   %-50s %15s %14.6f  %6.2f %%\r\n", name.c_str(),
                   FormatDuration(seconds).c_str(), seconds, seconds * 100 / stepTotal);
  }
  return FormatC("   %-50s %15s %14.6f\r\n", name.c_str(), FormatDuration(seconds).c_str(),
                 seconds);
}

// Each group is summed in ticks and converted to seconds once. B leaves out B5 and B5a because
// they are inside B4. C is only the loop total, so the loop's inner phases are not counted twice
// in stepTotal.
StepSums SumStepPhases(const TimeLogSnapshot& log, const StepTiming& step) {
  auto sum = [&](std::initializer_list<StepPhase> phases) {
    int64_t ticks = 0;
    for (StepPhase phase : phases) ticks += Ticks(step, phase);
    return ticks;
  };
  const int64_t a =
      sum({StepPhase::PreviousStepRelease, StepPhase::Preprocessor, StepPhase::SectionReading});
  const int64_t b = sum({StepPhase::OutputFilesSetup, StepPhase::FieldDistributionFiles,
                         StepPhase::GridAllocation, StepPhase::BlocksOnGrid,
                         StepPhase::AdmittanceConversion, StepPhase::TopologyFile});
  const int64_t c = Ticks(step, StepPhase::LoopTotal);
  const int64_t d = sum({StepPhase::DistributionResults, StepPhase::SMatrix});
  const int64_t e = Ticks(step, StepPhase::Melody);
  StepSums s;
  s.preprocessor = Seconds(log, a);
  s.preparation = Seconds(log, b);
  s.timeLoop = Seconds(log, c);
  // C1 includes C4, so C4 is subtracted once. For example, C1 10 + C2 6 + C3 1 - C4 3 = 14 s.
  s.pureCalculation =
      Seconds(log, sum({StepPhase::PortPhase, StepPhase::NodePass, StepPhase::BlockNodes}) -
                       Ticks(step, StepPhase::SignalFileWrites));
  // Disk write cuts across groups B and C. It is a separate view and is not part of stepTotal.
  s.diskWrite = Seconds(log, sum({StepPhase::OutputFilesSetup, StepPhase::FieldDistributionFiles,
                                  StepPhase::EpsFileWrites, StepPhase::TopologyFile,
                                  StepPhase::SignalFileWrites, StepPhase::FieldFileWrites}));
  s.postprocessor = Seconds(log, d);
  s.other = Seconds(log, e);
  s.stepTotal = Seconds(log, a + b + c + d + e);
  return s;
}

// Byte counts are divided by 2^30. For example, 17,179,869,184 installed bytes print as 16.0.
std::string AppendComputerInfo(const platform::ComputerInfo& computer) {
  constexpr double kGiB = 1073741824.0;
  std::string out;
  Line(out, "Computer           : " + computer.name);
  Line(out, FormatC("CPU                : %s; logical processors: %u", computer.processor.c_str(),
                    computer.logicalProcessors));
  Line(out, FormatC("RAM                : %.1f GB installed, %.1f GB free at report time",
                    computer.installedBytes / kGiB, computer.availableBytes / kGiB));
  return out;
}

std::string FormatStepTiming(const TimeLogSnapshot& log, const StepTiming& step,
                             const std::string& separator) {
  std::string out;
  Line(out, separator);
  Line(out, FormatC(" STEP %d  (%s), started %02d:%02d:%02d", step.step, StepStateText(step.state),
                    step.startTime.hour, step.startTime.minute, step.startTime.second));
  Line(out, separator);
  Line(out, FormatC(" Grid: nX = %d, nY = %d, nodes = %.0f; blocks = %d", step.nX, step.nY,
                    step.nodes, step.blocks));
  Line(out, FormatC(" Time steps: %d of %d done; dt = %.6g s; delta = %.6g m", step.timeStepsDone,
                    step.timeStepsTotal, step.dt, step.delta));
  // An empty computeText reads "CPU".
  Line(out, " Compute: " + (step.computeText.empty() ? std::string("CPU") : step.computeText));
  if (step.epsFilesWritten == 0 && step.epsFilesRead == 0) {
    Line(out, " Distribution files (.eps): not used");
  } else {
    Line(out, FormatC(" Distribution files (.eps): written by %d block(s), read by %d block(s)",
                      step.epsFilesWritten, step.epsFilesRead));
  }
  Line(out, "");
  Line(out, FormatC("   %-50s %15s %14s  %8s", "Phase", "h:mm:ss.mmm", "seconds", "% of step"));

  // The sums are computed once per step. Every row's percentage uses the same A+B+C+D+E base, so
  // the inner C rows and the loop total are shares of one figure.
  const StepSums sums = SumStepPhases(log, step);
  for (const PhaseRow& row : kPhaseRows) {
    if (row.group) Line(out, row.group);
    out += FormatPhaseLine(row.name, Seconds(log, ShownTicks(step, row.phase)), sums.stepTotal);
  }

  Line(out, "");
  Line(out, " PURE CALCULATION TIME (C1+C2+C3) ...... " + WithSeconds(sums.pureCalculation));
  Line(out, " Disk writes (B1+B2+B5+B7+C4+C5) ....... " + WithSeconds(sums.diskWrite));
  Line(out, " TOTAL STEP TIME (A+B+C+D+E) ........... " + WithSeconds(sums.stepTotal));
  // The step's own StepTotal counter is compared with B+C+D+E, and their difference is printed as
  // not attributed. A is not in that sum, because the attributed seconds hold no preprocessor
  // part.
  const double wall = Seconds(log, Ticks(step, StepPhase::StepTotal));
  const double attributed = sums.preparation + sums.timeLoop + sums.postprocessor + sums.other;
  Line(out, FormatC(" RunStep wall time (B+C+D+E, check) .... %s; not attributed %.6f s",
                    WithSeconds(wall).c_str(), wall - attributed));
  // Example: 1000 time steps × 1e6 nodes = 1e9 updates in 14 s of pure calculation, giving 14 ns
  // per node per step and 71.43 million updates per second. The guard keeps both divisions off
  // zero.
  const double updates = static_cast<double>(step.timeStepsDone) * step.nodes;
  if (step.timeStepsDone > 0 && step.nodes > 0 && sums.pureCalculation > 0) {
    Line(out,
         FormatC(" Speed: %.3f ns per node per time step; %.2f million node-updates per second",
                 sums.pureCalculation * 1e9 / updates, updates / sums.pureCalculation * 1e-6));
  }
  if (sums.stepTotal > 0) {
    Line(out, FormatC(" Share of pure calculation in the step: %.2f %%",
                      sums.pureCalculation * 100 / sums.stepTotal));
  }
  Line(out, "");
  return out;
}

std::string BuildTimeReport(kor::core::CalcTimeLog& log, const ReportInputs& inputs) {
  // The snapshot is taken at inputs.nowTicks, so a running Run's wall time ends at the same moment
  // as the rest of the inputs.
  return BuildTimeReport(TakeTimeLogSnapshot(log, inputs.nowTicks), inputs);
}

std::string BuildTimeReport(const TimeLogSnapshot& log, const ReportInputs& inputs) {
  std::string out;
  Line(out, kEqualsLine);
  Line(out, " KOR Zedud - calculation time report");
  Line(out, kEqualsLine);
  Line(out, FormatC("Kernel             : %s, platform %s, build %s", log.kernelName.c_str(),
                    "linux64", inputs.buildDate.c_str()));
  Line(out, "Project (.tpl)     : " + log.projectPath);
  Line(out, "Report created     : " + DateTime(inputs.now));
  // A zero year is treated as no recorded run start, and the line is left out.
  if (log.runStartTime.year != 0) {
    Line(out, FormatC("Run started        : %s (%s)%s", DateTime(log.runStartTime).c_str(),
                      log.runAll ? "Run all" : "Run step",
                      log.runInProgress ? "  - STILL RUNNING" : ""));
  }
  out += AppendComputerInfo(inputs.computer);
  const double frequency = static_cast<double>(log.timerFrequency);
  // For example, 1,000,000,000 Hz shows a 0.001 us resolution. A zero frequency prints 0.
  Line(out, FormatC("Timer              : steady_clock, %" PRId64 " Hz (resolution %.3f us)",
                    log.timerFrequency, frequency > 0 ? 1e6 / frequency : 0.0));
  if (inputs.peakMemoryBytes) {
    Line(out, FormatC("Peak memory        : %.1f MB (peak resident set of the process)",
                      *inputs.peakMemoryBytes / 1048576.0));
  }
  Line(out, "");

  for (const StepTiming& step : log.steps) out += FormatStepTiming(log, step, kDashLine);

  // StepSums starts at zero. AppendSummary fills it, and only then does AppendTotals read it.
  StepSums all;
  AppendSummary(out, log, all);
  AppendTotals(out, log, all);
  Line(out, "");
  Line(out, " Notes:");
  for (const char* note : kNotes) Line(out, note);
  Line(out, kEqualsLine);
  return out;
}

}  // namespace kor::app
