#include "field_viewer/render/qsettings_store.h"

#include <QStringList>

namespace kor {

QString QSettingsStore::Key(const std::string& name) const {
  return QString::fromStdString(section_ + "/" + name);
}

std::string QSettingsStore::Read(const std::string& name) {
  const QVariant value = settings_.value(Key(name));
  // An INI value with commas comes back as a list of its parts.
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList().join(", ").toStdString();
  return value.toString().toStdString();
}

void QSettingsStore::Write(const std::string& name, const std::string& value) {
  settings_.setValue(Key(name), QString::fromStdString(value));
}

}  // namespace kor
