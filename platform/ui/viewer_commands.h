#pragma once
// What the viewers' shells add to their main frames alike: the About box
// behind Help > About and the toolbar of Open and About, and the place
// where their own File commands go.

#include <QAction>
#include <QString>

#include "platform/ui/about_box.h"
#include "platform/ui/main_frame.h"

namespace platform::ui {

// Help > About (named text) opens the About box of info; the toolbar gets
// Open and About.
void InstallAboutAndToolBar(MainFrame& frame, const QString& aboutText, AboutBoxInfo info);

// The File menu's action after Close: commands inserted before it follow
// Close (null: at the menu's end).
QAction* FileActionAfterClose(const MainFrame& frame);

}  // namespace platform::ui
