// A block's permittivity distribution files and the evaluation of its
// medium text on the calculation thread.

#include <algorithm>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"
#include "platform/paths.h"
#include "solver/core/blocks/block_build_start.h"
#include "solver/core/blocks/eps_expression.h"
#include "solver/core/blocks/node_diel.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/results/eps_file.h"

namespace kor::core {

using platform::FormatC;

double CKorVXHNodeDiel::EvalEpsExpression(double dx, double dy, const CKorVXH_IndanParam& params) {
  // Once an error is set, every later evaluation returns 0 without calling the evaluator, so the
  // first failure's message is the one kept.
  if (error.IsError()) return 0.0;
  const EpsVariables at = MakeEpsVariables(dx, dy, params);
  std::string buffer;
  double value = 0.0;
  // A nonzero return from EvalEpsAt is a failure. The message then shows buffer together with the
  // r, f, x and y the evaluator was given.
  if (EvalEpsAt(material, at, buffer, value) != 0) {
    error.SetErrorString(FormatC("In{%s}%s; r=%lg;f=%lg; x=%lg; y=%lg", buffer.c_str(),
                                 GetExpressionErrorText(), at.r, at.f, at.x, at.y));
    return 0.0;
  }
  return value;
}

void CKorVXHNodeDiel::ParseEpsFileName(const std::string& folder) {
  std::string name, expression;
  // When the parser returns false, epsFileName and material are left unchanged.
  if (!kor::core::ParseEpsFileName(material, blockNumber, name, expression, error)) return;
  // Separators become forward slashes before the extension check and the folder join, which both
  // work on this name. material keeps only the expression, so later evaluations never see the
  // "[name]" prefix.
  epsFileName = platform::ForwardSlashes(name);
  material = expression;
  AddEpsExtension();
  MakeEpsFilePath(folder);
}

void CKorVXHNodeDiel::WriteEpsFile(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                                   const std::string& folder) {
  if (!StartBlockBuild(entry, error)) return;
  ParseEpsFileName(folder);
  // Without a file name there is nothing to write and no error; the block is built from its
  // expression alone.
  if (error.IsError() || epsFileName.empty()) return;
  EpsWriteRequest request;
  request.path = epsFileName;
  request.keyword = keyword;
  request.blockNumber = blockNumber;
  request.delta = params.GetDelta();
  request.xMin = entry->GetXmin();
  request.xMax = entry->GetXmax();
  request.yMin = entry->GetYmin();
  request.yMax = entry->GetYmax();
  // The callbacks capture this and params by reference. They stay valid only while the local
  // request lives, which ends with this function.
  request.evaluate = [this, &params](double x, double y) {
    return EvalEpsExpression(x, y, params);
  };
  // The writer polls cancel through the same running flag the shape builders read.
  request.running = [this] { return IsRunning(); };
  request.host = messages;
  kor::core::WriteEpsFile(request, error);
}

void CKorVXHNodeDiel::WriteEpsFileCounted(const CKorVXH_BlockList* entry,
                                          const CKorVXH_IndanParam& params,
                                          const std::string& folder) {
  const int64_t start = NowTicks();
  WriteEpsFile(entry, params, folder);
  // Time is counted even when the write failed. A file is counted only when there was a name and
  // no error.
  if (epsWriteTicks) *epsWriteTicks += NowTicks() - start;
  if (!epsFileName.empty() && !error.IsError() && epsFilesWritten) ++*epsFilesWritten;
}

const CKorLibError& CKorVXHNodeDiel::ReadEpsFile(CKorVXH_BlockList* entry,
                                                 const CKorVXH_IndanParam& params,
                                                 const std::string& folder) {
  if (!StartBlockBuild(entry, error)) return error;
  EpsReadRequest request;
  request.fileText = material;
  request.folder = folder;
  request.keyword = keyword;
  request.permittivityFilesOnly = permittivityFilesOnly;
  request.blockNumber = blockNumber;
  request.delta = params.GetDelta();
  params.GetBounds(request.gridXMin, request.gridXMax, request.gridYMin, request.gridYMax);
  request.linkX = x0;
  request.linkY = y0;
  request.nearestNode = [&params](double x, double y) { return params.NearestNode(x, y); };
  request.running = [this] { return IsRunning(); };
  request.host = messages;
  EpsReadResult result;
  kor::core::ReadEpsFile(request, result, error);
  // The entry's box is taken from the reader's result before the error check, so any bounds the
  // reader found are kept even when the read fails.
  if (result.xMin) entry->SetXmin(*result.xMin);
  if (result.xMax) entry->SetXmax(*result.xMax);
  if (result.yMin) entry->SetYmin(*result.yMin);
  if (result.yMax) entry->SetYmax(*result.yMax);
  if (error.IsError()) return error;
  // A file with zero nodes gives an empty list without error.
  if (!AllocateNodes(static_cast<int64_t>(result.nodes.size()))) {
    error.SetErrorString(FormatC("Not enought memory for block %d", blockNumber));
    return error;
  }
  // Only weight and node are copied here; the code and values of each entry are set later by
  // SetnType.
  for (int64_t i = 0; i < nodeCount; ++i) {
    nodes[i].weight = result.nodes[i].weight;
    nodes[i].node = result.nodes[i].node;
  }
  return error;
}

}  // namespace kor::core
