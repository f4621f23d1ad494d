// The per-user settings store: one string value per key, in sections, under
// an application name. A key that is absent reads as the given default (the
// empty text unless given). Every write reaches the disk at once.
//
// The store is the INI file $XDG_CONFIG_HOME/<application>/<application>.ini
// in the layout QSettings gives it (see inifile.h); keys are kept exactly as
// spelled. The file is read once and again only when it changed on disk, and
// written whole, several keys in one replacement; what the program does not
// know of it stays. A damaged file is read as far as it is sound and healed by
// the next write. A write that cannot be completed (a full disk) leaves the
// file as it was and reports nothing. Running copies of the program write
// one at a time, under a lock that the kernel drops when a copy ends, so a
// crashed copy holds up nothing. Anything but a regular file at the file's
// place (a pipe, a device, a folder) is neither read nor written: the store
// answers the defaults.
#pragma once

#include <QList>
#include <QString>

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

struct SettingValue {
  QString key;
  QString value;
};
// Writes several keys of one section in one replacement of the file: all of
// them, or (when the write fails) none.
void SaveSettings(const QString& appName, const QString& section, const QList<SettingValue>& values);

// The full path of the store's file, for telling the user where a setting goes.
QString SettingsFileName(const QString& appName);
