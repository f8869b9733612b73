/*
 * Fills in the KORLOBE graph-list flavour: the list signature and extensions, the data file header
 * lines, the refusal text for KORSIG "tos" documents, the number clamps and the loader factory
 * passed in. ClampPatternNumbers and PatternAngleRange support it.
 */
#include "graph_viewer/flavour/korlobe_flavour.h"

#include "foundation/numbers/truncated_pi.h"

namespace kor {

GraphListFlavour KorlobeFlavour(std::function<std::unique_ptr<FileGraphLoader>()> makeLoader) {
  GraphListFlavour flavour;
  flavour.signature = "#KORGROTS";
  flavour.listExtension = "dop";
  flavour.spareExtension = "$op";
  flavour.files = {&platform::files::kLobeListMade, &platform::files::kLobeSpareList,
                   &platform::files::kLobeNewList, &platform::files::kLobeListSaveAs};
  flavour.dataHeaderLine3 = "!Data file for draw graphics";
  flavour.dataHeaderLine4 = "!TFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
  flavour.refused = RefusedDataKind{
      "tos", "%s is a document of KORSIG (signals), not of KORLOBE - open it in KORSIG"};
  flavour.clampNumbers = ClampPatternNumbers;
  flavour.makeLoader = std::move(makeLoader);
  return flavour;
}

void ClampPatternNumbers(GraphNumbers& n) {
  if (n.Input1 < 1) n.Input1 = 1;
  // Input2 is set to 1 whatever was stored. Mod1 is capped only from above, so a negative Mod1
  // passes through unchanged.
  n.Input2 = 1;
  if (n.Mod2 < 0) n.Mod2 = 0;
  if (n.Mod1 > 1) n.Mod1 = 1;
  if (n.Mod2 > 1) n.Mod2 = 1;
}

void PatternAngleRange(const GraphRange& range, double& from, double& to) {
  // The engine's own truncated pi.
  const double factor = range.xType == 1 ? kPiTruncated / 180.0 : 1.0;
  // With xType 1 the range is in degrees: an xmin of -180 becomes -kPiTruncated.
  from = range.xmin * factor;
  to = range.xmax * factor;
}

}  // namespace kor
