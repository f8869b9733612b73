#include "platform/ui/qt_settings_store.h"

#include <QStringList>

#include "platform/ini_settings.h"

namespace platform::ui {
namespace {

QString Key(const std::string& section, const std::string& name) {
  return QString::fromStdString(section) + '/' + QString::fromStdString(name);
}

}  // namespace

QtSettingsStore::QtSettingsStore(const std::string& path)
    : settings_(QString::fromStdString(path), QSettings::IniFormat) {}

std::string QtSettingsStore::ProfilePath(const std::string& profileKey) {
  return SettingsFilePath(profileKey);
}

std::optional<std::string> QtSettingsStore::ReadString(const std::string& section,
                                                       const std::string& name) const {
  const QVariant value = settings_.value(Key(section, name));
  if (!value.isValid()) return std::nullopt;
  // An unquoted ',' in a hand-edited file makes QSettings read a list.
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList().join(QStringLiteral(", ")).toStdString();
  return value.toString().toStdString();
}

bool QtSettingsStore::WriteString(const std::string& section, const std::string& name,
                                  const std::string& value) {
  settings_.setValue(Key(section, name), QString::fromStdString(value));
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

void QtSettingsStore::Remove(const std::string& section, const std::string& name) {
  settings_.remove(Key(section, name));
  settings_.sync();
}

}  // namespace platform::ui
