#pragma once
// CKorBlockTpl: the reader and holder of one topology file (".tt") beside a
// field file: the block list of the step (this object is its head node), the
// grid header and the permittivity grid, and from the X-mode solver the
// three plasma grids (electron concentration N, losses Y, magnetic field B).
// One reader serves both solver modes: the plasma grids are kept only when
// all three are there.
//
// Sizes from the file are checked against the bytes the file holds before
// any grid is allocated.

#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_list.h"

namespace kor {

// Grid selectors of GetGrid (the view's permittivity type).
enum TopologyGrid : int { kGridPermittivity = 0, kGridN = 1, kGridY = 2, kGridB = 3 };

class CKorBlockTpl : public CKorVXH_BlockList {
 public:
  CKorBlockTpl();

  // Clear, then read fileName; the reader's error is copied into
  // callerError. Nothing when callerError is already set.
  void Load(const std::string& fileName, CKorLibError& callerError);
  // Empty list, no grids, reset values, clear error.
  void Clear();
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& GetFileName() const { return fileName_; }
  // Reads the file named by GetFileName (nothing while the error is set).
  void ReadTopologyFile();

  int GetStepNumber() const { return stepNumber_; }
  double GetTime() const { return time_; }
  double GetDelta() const { return delta_; }
  double GetXmin() const { return xMin_; }
  double GetYmin() const { return yMin_; }
  int GetNX() const { return nX_; }
  int GetNY() const { return nY_; }
  // The selected grid; the permittivity grid for another selector or an
  // absent plasma grid. Null when that is absent too.
  const double* GetGrid(int selector) const;
  int HasPlasmaGrids() const { return plasmaGrids_; }
  const CKorLibError& GetError() const { return error_; }

 private:
  // Reads the text part up to the nY line; false on any missing piece.
  bool ReadHeader(std::FILE*& file);
  void ReadPlasmaGrids(std::FILE* file);
  std::string BadFileText() const;

  int stepNumber_ = 0;
  double time_ = 0.0;
  double delta_ = 1.0;
  double xMin_ = 0.0;
  double yMin_ = 0.0;
  int nX_ = 0;
  int nY_ = 0;
  std::vector<double> permittivity_;
  std::vector<double> gridN_;
  std::vector<double> gridY_;
  std::vector<double> gridB_;
  int plasmaGrids_ = 0;
  std::string fileName_;
  CKorLibError error_;
};

}  // namespace kor
