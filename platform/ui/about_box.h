#pragma once
// The About box of every program: its texts and a link that opens the
// program's local manual, or, when there is none, offers the online
// documentation.

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <string>

namespace platform::ui {

struct AboutBoxInfo {
  QString caption;          // "Solvix H analyzer"
  QStringList lines;        // "Solvix X analyzer Version 1.0", ...
  QString modelText;        // the solvers' "Model : %s"; empty: no model line
  std::string manualPath;   // "kernels/solvix_ar_x.html"
  QString onlineManualUrl;  // offered when the local manual is missing
  QIcon icon;
};

inline constexpr const char* kManualLinkText = "Открыть руководство пользователя";
inline constexpr const char* kManualMissingCaption = "Документация KOR Zedud";
// Without an online address only the notice is shown (a question whose Yes
// does nothing would mislead).
inline constexpr const char* kManualMissingNotice =
    "Локальная документация не найдена.\nВозможно, она была удалена или перемещена после "
    "установки.";
inline constexpr const char* kManualMissingQuestion =
    "Локальная документация не найдена.\nВозможно, она была удалена или перемещена после "
    "установки.\n\nОткрыть онлайн-версию документации на сайте?";

class AboutBox : public QDialog {
 public:
  explicit AboutBox(AboutBoxInfo info, QWidget* parent = nullptr);

  QLabel* manualLink() const { return link_; }
  // What a click on the link does.
  void OpenManual();

 private:
  AboutBoxInfo info_;
  QLabel* link_ = nullptr;
};

// Opens the program's manual (FindLocalManual) with the desktop's handler;
// when it is not found asks owner whether onlineUrl should be opened.
void OpenManualOrAsk(QWidget* owner, const std::string& manualPath, const QString& onlineUrl);

}  // namespace platform::ui
