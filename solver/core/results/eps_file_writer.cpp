/*
 * Writes a block's permittivity file. WriteEpsFile derives the node counts from the box and DELTA,
 * opens a temporary file through AtomicFileWriter with retries for a held folder, and writes the
 * text header. It then evaluates the expression node by node, row after row, into 12-byte records
 * that are buffered and written in batches. Commit replaces the target only when every write
 * succeeded; an expression error or a stop returns before Commit.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "solver/core/results/eps_file.h"
#include "solver/core/results/open_file_table.h"

namespace kor::core {

namespace {

constexpr double kIntLimit = 2147483647.0;
constexpr int kProgressEvery = 10000;
constexpr size_t kRecordBytes = 12;  // 8-byte value and 4-byte running number
// 8192 records of 12 bytes, 96 KiB, go out per fwrite.
constexpr int64_t kRecordsPerWrite = 8192;

// Creates the temporary file of path; like OpenFileRetry, a folder held
// elsewhere (EACCES, EBUSY) is retried for up to 20 s.
bool OpenWithRetry(platform::AtomicFileWriter& writer, const std::string& path, RetryClock& clock,
                   int& openErrno) {
  const int64_t start = clock.NowMs();
  for (;;) {
    // Cleared so a failed Open that sets no errno is not judged by an earlier value.
    errno = 0;
    if (writer.Open(path, platform::files::kPermittivityMap)) return true;
    openErrno = errno;
    // Only EACCES and EBUSY are retried; any other error, or passing the time limit, ends at once.
    if ((openErrno != EACCES && openErrno != EBUSY) || clock.NowMs() - start > kOpenRetryLimitMs) {
      return false;
    }
    clock.SleepMs(kOpenRetryStepMs);
  }
}

// Edge weight of a box node: halved on each edge row and column it lies on.
double EdgeWeight(int i, int j, int nX, int nY) {
  // Corners get 0.25, other edge nodes 0.5, inner nodes 1; a box one node wide takes both
  // halvings, so nX 1 and nY 1 give 0.0625.
  double w = 1.0;
  if (j == 0) w *= 0.5;
  if (j == nY - 1) w *= 0.5;
  if (i == 0) w *= 0.5;
  if (i == nX - 1) w *= 0.5;
  return w;
}

}  // namespace

bool ParseEpsFileName(const std::string& epsText, int blockNumber, std::string& fileName,
                      std::string& expression, CKorLibError& error) {
  if (epsText.empty() || epsText[0] != '[') return false;
  // The first ']' ends the name: "[a]b]c" gives name "a" and expression "b]c", and "[]x" gives an
  // empty name.
  size_t close = epsText.find(']', 1);
  if (close == std::string::npos) {
    error.SetErrorString(platform::FormatC("missing ] or bad [ in expression {%s} for block %d",
                                           epsText.c_str(), blockNumber));
    return false;
  }
  fileName = epsText.substr(1, close - 1);
  expression = epsText.substr(close + 1);
  return true;
}

void WriteEpsFile(const EpsWriteRequest& r, CKorLibError& error, RetryClock& clock) {
  if (error.IsError()) return;
  ShowEpsProgress(r.host, 0, platform::FormatC("Creation of a file %s", r.path.c_str()));
  // Steps are rounded by adding 0.5 and truncating: box 0..0.01 with DELTA 0.001 gives 10.5, so 10
  // steps and nX 11.
  const double ax = (r.xMax - r.xMin) / r.delta + 0.5;
  const double ay = (r.yMax - r.yMin) / r.delta + 0.5;
  // Not-a-number extents fail like huge ones instead of reaching a conversion.
  if (!(std::fabs(ax) < kIntLimit)) {
    error.SetErrorString(platform::FormatC("Very big Xmax for block %d", r.blockNumber));
    return;
  }
  if (!(std::fabs(ay) < kIntLimit)) {
    error.SetErrorString(platform::FormatC("Very big Ymax for block %d", r.blockNumber));
    return;
  }
  // Truncation towards zero lets a small negative extent through: ax -0.4 becomes 0 and the box
  // gets one column.
  if (static_cast<int>(ax) < 0) {
    error.SetErrorString(platform::FormatC("Xmax < Xmin for block %d", r.blockNumber));
    return;
  }
  if (static_cast<int>(ay) < 0) {
    error.SetErrorString(platform::FormatC("Ymax < Ymin for block %d", r.blockNumber));
    return;
  }
  const int nX = static_cast<int>(ax) + 1;
  const int nY = static_cast<int>(ay) + 1;
  const double points = static_cast<double>(nX) * static_cast<double>(nY);
  // nPoint must fit the int32 running number and the %d header field.
  if (points > kIntLimit) {
    error.SetErrorString(
        platform::FormatC("Block %d is too big for eps file: %.0f nodes", r.blockNumber, points));
    return;
  }
  const int nPoint = nX * nY;

  platform::AtomicFileWriter writer;
  int openErrno = 0;
  if (!OpenWithRetry(writer, r.path, clock, openErrno)) {
    error.SetErrorString(FormatOpenFileError(r.path, openErrno));
    return;
  }
  std::FILE* file = writer.file();
  std::string header = kEpsFileTitle;
  header += "\r\n#TopologyPrimitiv " + r.keyword + "\r\n";
  header += platform::FormatC("#dDelta %lg\r\n", r.delta);
  header += platform::FormatC("#Xmin %lg\r\n", r.xMin);
  header += platform::FormatC("#Ymin %lg\r\n", r.yMin);
  header += platform::FormatC("#nX %d\r\n#nY %d\r\n#nPoint %d\r\n", nX, nY, nPoint);
  header += "#nAccuracy 8\r\n#sNodeFormat NULL\r\n#sValueFormat NULL\r\n";
  bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  ShowEpsProgress(r.host, 0, platform::FormatC("%d point in file %s", nPoint, r.path.c_str()));

  // Records are buffered a bounded number at a time: a row may hold up to
  // 2^31 - 1 of them.
  std::vector<unsigned char> buffer(
      static_cast<size_t>(std::min<int64_t>(nPoint, kRecordsPerWrite)) * kRecordBytes);
  size_t used = 0;
  int64_t k = 0;
  double y = r.yMin;
  for (int j = 0; j < nY && ok; ++j) {
    double x = r.xMin;
    for (int i = 0; i < nX && ok; ++i, ++k) {
      const double value = EdgeWeight(i, j, nX, nY) * r.evaluate(x, y);
      if (error.IsError()) return;  // the writer aborts: no file from a failed expression
      // k stays below nPoint, at most 2^31 - 1, so the cast keeps its value.
      const int32_t number = static_cast<int32_t>(k);
      std::memcpy(buffer.data() + used, &value, 8);
      std::memcpy(buffer.data() + used + 8, &number, 4);
      used += kRecordBytes;
      if (used == buffer.size()) {
        ok = std::fwrite(buffer.data(), 1, used, file) == used;
        used = 0;
      }
      if (k % kProgressEvery == 0 && k > 0)
        ShowEpsProgress(r.host, 1, platform::FormatC("Save n:%d", number));
      if (r.running && !r.running()) {
        error.SetErrorString(platform::FormatC(
            "User cancel calculated eps array thread in Block %d", r.blockNumber));
        return;
      }
      x += r.delta;
    }
    y += r.delta;
  }
  // Writes the last, partly filled buffer.
  if (ok && used > 0) ok = std::fwrite(buffer.data(), 1, used, file) == used;
  if (!ok || !writer.Commit()) {
    // errno is saved before Abort, whose own calls may change it.
    int saved = errno;
    writer.Abort();
    error.SetErrorString(FormatOpenFileError(r.path, saved));
    return;
  }
  ShowEpsProgress(r.host, 0, " ");
}

}  // namespace kor::core
