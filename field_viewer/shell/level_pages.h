#pragma once
// The "Eps" and "Field" pages of the "Parameters" sheet: a layer's drawing
// flags, blend, dimension, Z range and its table of 20 level colours, with
// "Set color" (the "Auto color" dialog) and "Default". The Field page adds
// "256 Resolution" and "Draw Modul" and takes a blend of 0..100 only.

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include "field_viewer/control/sheet_pages.h"

namespace kor {

class Swatch;

class LevelColorsPage : public QWidget {
 public:
  LevelColorsPage(bool fieldPage, QWidget* parent);

  QCheckBox* surface;
  QCheckBox* line;
  QLineEdit* blend;
  QButtonGroup* dimension;
  QCheckBox* autoZ;
  QLineEdit* zMin;
  QLineEdit* zMax;
  QCheckBox* zScale;
  QCheckBox* resolution = nullptr;  // Field page only
  QCheckBox* modul = nullptr;       // Field page only

  // A page's layer members by reference, in the order of the controls.
  template <typename Int, typename Real, typename Colors>
  struct LayerRefs {
    Int& surface;
    Int& line;
    Int& blend;
    Int& dimension;
    Int& autoZ;
    Real& zMin;
    Real& zMax;
    Int& zScale;
    Colors& colors;
  };
  template <typename Int, typename Real, typename Colors>
  static LayerRefs<Int, Real, Colors> Refs(Int& surface, Int& line, Int& blend, Int& dimension,
                                           Int& autoZ, Real& zMin, Real& zMax, Int& zScale,
                                           Colors& colors) {
    return {surface, line, blend, dimension, autoZ, zMin, zMax, zScale, colors};
  }

 protected:
  void LoadLayer(const LayerRefs<const int, const double, const LevelColors>& values);
  // The Field page also refuses a blend outside 0..100.
  bool StoreLayer(const LayerRefs<int, double, LevelColors>& values, QString& error) const;
  void EnableRange();
  LevelColors colors_{};

 private:
  void PaintStripes(QPainter& p) const;
  bool fieldPage_;
  Swatch* stripes_;
};

class CKORDialogEps : public LevelColorsPage {
 public:
  explicit CKORDialogEps(QWidget* parent = nullptr) : LevelColorsPage(false, parent) {}
  void Load(const EpsPage& page);
  bool Store(EpsPage& page, QString& error) const;
};

class CKORDialogField : public LevelColorsPage {
 public:
  explicit CKORDialogField(QWidget* parent = nullptr) : LevelColorsPage(true, parent) {}
  void Load(const FieldPage& page);
  // Also refuses a blend outside 0..100.
  bool Store(FieldPage& page, QString& error) const;
};

}  // namespace kor
