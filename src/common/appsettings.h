// The settings of the program: section "Settings" under the program's title.
#pragma once

#include <QList>
#include <QString>

#include "settings.h"

QString GetAppSetting(const QString& key);
void SaveAppSetting(const QString& key, const QString& value);
// Several keys in one write of the settings file.
void SaveAppSettings(const QList<SettingValue>& values);
