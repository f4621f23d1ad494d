#include "safefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <sys/statvfs.h>

#include "runtime_error.h"

namespace {

[[noreturn]] void Fail(int number, const QString& path, const QString& detail = {}) {
  QString text = RuntimeError::DefaultDescription(number) + QStringLiteral(": ") + path;
  if (!detail.isEmpty()) text += QStringLiteral(" (") + detail + QLatin1Char(')');
  throw RuntimeError(number, text);
}

// Why a file could not be written at `path`, told from what the file system
// shows now (the error codes behind a failed save are not kept by Qt).
int FailureNumber(const QFileInfo& target, qsizetype bytesNeeded) {
  const QFileInfo folder(target.absolutePath());
  if (!folder.isDir()) return ErrPathNotFound;
  if (target.isDir()) return ErrPathFileAccess;
  if (target.exists() && !target.isWritable()) return ErrPermissionDenied;
  if (!folder.isWritable()) return ErrPermissionDenied;
  struct statvfs fs {};
  if (statvfs(QFile::encodeName(folder.absoluteFilePath()).constData(), &fs) == 0) {
    if (fs.f_flag & ST_RDONLY) return ErrPermissionDenied;
    if (static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < static_cast<unsigned long long>(bytesNeeded))
      return ErrDiskFull;
  }
  return ErrPathFileAccess;
}

}  // namespace

void ReplaceFileSafely(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) Fail(ErrPathFileAccess, path);
  const QFileInfo target(path);
  // Only a regular file (or a link to one) is replaced: renaming a new file
  // over a device, a pipe or a folder would destroy something that is not
  // the user's document.
  if (target.exists() && !target.isFile()) Fail(FailureNumber(target, bytes.size()), path);

  QSaveFile file(path);
  file.setDirectWriteFallback(false);  // never write into the old file in place
  if (!file.open(QIODevice::WriteOnly)) Fail(FailureNumber(target, bytes.size()), path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString detail = file.errorString();
    file.cancelWriting();
    Fail(FailureNumber(target, bytes.size()), path, detail);
  }
  if (!file.commit()) Fail(FailureNumber(target, bytes.size()), path, file.errorString());
}
