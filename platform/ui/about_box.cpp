/*
 * Builds the About dialog from an AboutBoxInfo: an optional icon, one label per text line, an
 * optional read-only model field, a link label and an OK button. A left click on the link goes
 * through ClickFilter to OpenManual, which hands the stored manual path and online address to
 * OpenManualOrAsk.
 */
#include "platform/ui/about_box.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "platform/manual_lookup.h"

namespace platform::ui {
namespace {

// A click on the link label runs its action.
class ClickFilter : public QObject {
 public:
  // The filter is made with the label as its parent, so it is deleted together with the label it
  // watches.
  ClickFilter(QObject* parent, std::function<void()> action)
      : QObject(parent), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a left-button release runs the action, and that event is consumed; presses, other
    // buttons and all other events go on to the base filter.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      action_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

// A plain QLabel made to look like a link, with underlined blue text and a pointing-hand cursor;
// it reacts to clicks only through the ClickFilter installed on it.
QLabel* MakeLinkLabel(QWidget* parent) {
  auto* link = new QLabel(QString::fromUtf8(kManualLinkText), parent);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 238));
  link->setPalette(palette);
  link->setCursor(Qt::PointingHandCursor);
  return link;
}

}  // namespace

AboutBox::AboutBox(AboutBoxInfo info, QWidget* parent) : QDialog(parent), info_(std::move(info)) {
  setWindowTitle(info_.caption);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // A null icon adds no icon label, so the texts start at the left edge.
  if (!info_.icon.isNull()) {
    auto* icon = new QLabel(this);
    icon->setPixmap(info_.icon.pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
  }
  auto* texts = new QVBoxLayout;
  for (const QString& line : info_.lines) texts->addWidget(new QLabel(line, this));
  // An empty modelText adds no field; a read-only edit keeps the text selectable but not
  // changeable.
  if (!info_.modelText.isEmpty()) {
    auto* model = new QLineEdit(info_.modelText, this);
    model->setReadOnly(true);
    texts->addWidget(model);
  }
  // A stretch of 1 gives the texts all the width the icon leaves.
  top->addLayout(texts, 1);
  layout->addLayout(top);
  link_ = MakeLinkLabel(this);
  // The lambda captures this; the label and its filter are children of the dialog, so they never
  // outlive it.
  link_->installEventFilter(new ClickFilter(link_, [this] { OpenManual(); }));
  layout->addWidget(link_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

void AboutBox::OpenManual() {
  OpenManualOrAsk(this, info_.manualPath, info_.onlineManualUrl);
}

// The local manual comes first; without one, an empty onlineUrl gets only a notice, and otherwise
// a question whose default is No opens the address only on Yes.
void OpenManualOrAsk(QWidget* owner, const std::string& manualPath, const QString& onlineUrl) {
  if (std::optional<std::string> manual = FindLocalManual(manualPath)) {
    // The desktop's answer is not reported: the manual exists, what shows it is the user's choice.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*manual)));
    return;
  }
  if (onlineUrl.isEmpty()) {
    QMessageBox::information(owner, QString::fromUtf8(kManualMissingCaption),
                             QString::fromUtf8(kManualMissingNotice));
    return;
  }
  const auto answer = QMessageBox::question(owner, QString::fromUtf8(kManualMissingCaption),
                                            QString::fromUtf8(kManualMissingQuestion),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes) QDesktopServices::openUrl(QUrl(onlineUrl));
}

}  // namespace platform::ui
