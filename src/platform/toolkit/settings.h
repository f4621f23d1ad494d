// The per-user settings store: one string value per key, in sections, under
// an application name. A key that is absent reads as the given default (the
// empty text unless given). Every write reaches the disk at once.
//
// The store is an INI file under $XDG_CONFIG_HOME/<application>/ in QSettings'
// layout; keys are kept exactly as spelled. A write that cannot be completed
// (a full disk) leaves the file as it was and reports nothing.
#pragma once

#include <QString>

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// The full path of the store's file, for telling the user where a setting goes.
QString SettingsFileName(const QString& appName);
