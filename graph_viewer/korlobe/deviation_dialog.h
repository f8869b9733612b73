#pragma once
// Dialog 138, "Make deviation form source file": a copy of an emitter file
// with every emitter's position, amplitude and phase moved at random within
// the given ranges. Closes only when the copy was written.

#include <QDialog>

#include "graph_viewer/deviation_tools.h"
#include "plot_framework/dialogs/file_request.h"

class QLineEdit;

namespace kor {

class RandomSequence;

class cDeviation : public QDialog {
 public:
  // random: the program's sequence (owned by the user-interface thread).
  explicit cDeviation(RandomSequence& random, QWidget* parent = nullptr);

  // The values shown in the controls; the caller opens it with X 0, Y 0,
  // amplitude 10, phase 10.
  void SetValues(const DeviationInputs& values);
  const DeviationInputs& Values() const { return values_; }

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

  // Reads the controls and writes the copy; a failure shows its text.
  bool MakeDeviation();
  void accept() override;

 private:
  void ChangeSource();
  void ChangeDestination();
  // False with the message shown when a field is not valid.
  bool ReadControls();
  void RefreshControls();

  RandomSequence& random_;
  DeviationInputs values_;
  FileChooser chooseFile_ = ChooseFileWithDialog;
  ErrorReporter reportError_ = ReportErrorInMessageBox;
  QLineEdit* source_;
  QLineEdit* destination_;
  QLineEdit* xRange_;
  QLineEdit* yRange_;
  QLineEdit* phaseRange_;
  QLineEdit* amplitudeRange_;
};

}  // namespace kor
