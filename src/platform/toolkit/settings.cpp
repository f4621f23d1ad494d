#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <fcntl.h>
#include <sys/stat.h>

#include "safewrite.h"

namespace {

// Every key of an INI file as QSettings reads it.
QVariantMap ReadAll(const QString& iniPath) {
  QSettings s(iniPath, QSettings::IniFormat);
  QVariantMap all;
  for (const QString& k : s.allKeys()) all.insert(k, s.value(k));
  return all;
}

bool ReadBytes(const QString& path, QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll();
  return f.error() == QFileDevice::NoError;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const bool written = f.write(bytes) == bytes.size();
  f.close();
  return written && f.error() == QFileDevice::NoError;
}

qint64 ModifiedMs(const struct stat& st) {
  return static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// The new content of the settings file at `real` with `key` set to `value`,
// in the layout QSettings gives it. QSettings writes through QSaveFile, which
// on a full disk may rename a cut file over its target and report success,
// so it writes a scratch copy here, and that copy counts only once QSettings,
// reading it back under a name it has not cached, finds every key in it.
bool NewContent(const QString& real, const QString& key, const QString& value, QByteArray& content) {
  QByteArray old;
  if (QFileInfo::exists(real) && !ReadBytes(real, old)) return false;  // never drop what cannot be read

  QTemporaryDir scratch(QFileInfo(real).absolutePath() + u"/.settings-XXXXXX"_qs);
  if (!scratch.isValid()) return false;
  const QString work = scratch.filePath(u"work.ini"_qs);
  const QString check = scratch.filePath(u"check.ini"_qs);
  if (!WriteBytes(work, old)) return false;

  QVariantMap expected;
  {
    QSettings s(work, QSettings::IniFormat);
    for (const QString& k : s.allKeys()) expected.insert(k, s.value(k));
    s.setValue(key, value);
    s.sync();
    if (s.status() != QSettings::NoError) return false;
  }
  expected.insert(key, value);
  if (!QFile::rename(work, check)) return false;
  return ReadAll(check) == expected && ReadBytes(check, content);
}

}  // namespace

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

// A write that fails leaves the settings file as it was and says nothing: the
// program goes on with the values it has.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
  const QString real = SettingsFileName(appName);
  if (!QDir().mkpath(QFileInfo(real).absolutePath())) return;
  // The lock QSettings itself takes, so that two running copies of the
  // program do not write the file at the same time.
  QLockFile lock(real + u".lock"_qs);
  if (!lock.lock()) return;

  QByteArray content;
  if (!NewContent(real, section + u'/' + key, value, content)) return;

  const QByteArray native = QFile::encodeName(real);
  struct stat before {};
  const bool existed = ::stat(native.constData(), &before) == 0;
  if (ReplaceFileAtomically(native.constData(), content.constData(), static_cast<std::size_t>(content.size())) != 0)
    return;
  // QSettings keeps what it read of a file until the file's size or time
  // changes; a new file of the same size written within the same millisecond
  // would pass for the old one. Its time is moved on by a millisecond then.
  struct stat after {};
  if (existed && ::stat(native.constData(), &after) == 0 && after.st_size == before.st_size &&
      ModifiedMs(after) <= ModifiedMs(before)) {
    const qint64 ms = ModifiedMs(before) + 1;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(ms / 1000), (ms % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, native.constData(), times, 0);
  }
}

QString SettingsFileName(const QString& appName) {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, appName, appName).fileName();
}
