#include "settings.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>


QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, appName, appName);
  s.beginGroup(section);
  const QVariant v = s.value(key);
  if (!v.isValid()) return defaultValue;
  // A hand-edited value with a comma comes back as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
  return v.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, appName, appName);
  s.beginGroup(section);
  s.setValue(key, value);
  s.endGroup();
  s.sync();
}

QString SettingsFileName(const QString& appName) {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, appName, appName).fileName();
}
