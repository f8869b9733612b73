#pragma once
// CKORDialogTopology: the "Topology" page of the "Parameters" sheet: which
// block outlines are drawn, their colours, sizes, dimension and blend.

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include "field_viewer/control/sheet_pages.h"

namespace kor {

class CKORDialogTopology : public QWidget {
 public:
  explicit CKORDialogTopology(QWidget* parent = nullptr);
  void Load(const TopologyPage& page);
  bool Store(TopologyPage& page, QString& error) const;

  QLineEdit* blend;

 private:
  QCheckBox *eps_, *metal_, *magnetic_, *absorber_, *input_;
  QCheckBox *block_, *linkList_, *line_, *surface_;
  QButtonGroup* dimension_;
  TopologyPage page_;  // the colours, edited in place
};

}  // namespace kor
