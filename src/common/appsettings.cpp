/*
 * Binds the program's title and the section "Settings" to the settings functions, so reads and
 * writes agree.
 */
#include "appsettings.h"

#include "appinfo.h"

QString GetAppSetting(const QString& key) { return GetSetting(AppTitle(), u"Settings"_qs, key); }
void SaveAppSetting(const QString& key, const QString& value) {
  SaveSetting(AppTitle(), u"Settings"_qs, key, value);
}
void SaveAppSettings(const QList<SettingValue>& values) { SaveSettings(AppTitle(), u"Settings"_qs, values); }
