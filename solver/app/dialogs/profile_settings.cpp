/*
 * Reads and writes the solver's named settings as strings under one section of an INI file, found
 * from the profile key, through QSettings.
 */
#include "solver/app/dialogs/profile_settings.h"

#include <QStringList>

#include "platform/ini_settings.h"
#include "solver/app/solver_startup.h"

namespace kor::app {

namespace {

// Every name is placed inside the section, so name X becomes the key "<section>/X".
QString Key(const std::string& name) {
  return QString(kSolverConfigSection) + "/" + QString::fromStdString(name);
}

}  // namespace

QtSettingsStore::QtSettingsStore(const std::string& profileKey)
    : settings_(QString::fromStdString(platform::SettingsFilePath(profileKey)),
                QSettings::IniFormat) {}

std::optional<std::string> QtSettingsStore::Read(const std::string& name) {
  // A missing key gives nullopt, which keeps a stored empty value apart from an absent one.
  if (!settings_.contains(Key(name))) return std::nullopt;
  const QVariant value = settings_.value(Key(name));
  // A value with unquoted commas (edited by hand) comes back in parts.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(",").toStdString();
  return value.toString().toStdString();
}

void QtSettingsStore::Write(const std::string& name, const std::string& value) {
  settings_.setValue(Key(name), QString::fromStdString(value));
}

}  // namespace kor::app
