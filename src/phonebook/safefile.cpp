/*
 * Writes a whole byte buffer to a path and turns the errno value of a failed write into a
 * RuntimeError with a matching number and a readable message.
 */
#include "safefile.h"

#include <cerrno>
#include <cstring>

#include "nativepath.h"
#include "runtime_error.h"
#include "safewrite.h"

namespace {

// The run-time error the program reports for a failed write.
int ErrorNumberOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return ErrPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrDiskFull;
    default:
      return ErrPathFileAccess;
  }
}

}  // namespace

void ReplaceFileSafely(const QString& path, const QByteArray& bytes) {
  // An empty path becomes EINVAL without reaching the writer; ErrorNumberOf has no case for it, so
  // it is reported as ErrPathFileAccess.
  const int error = path.isEmpty() ? EINVAL
                                   : ReplaceFileAtomically(NativePath(path).constData(), bytes.constData(),
                                                           static_cast<std::size_t>(bytes.size()));
  if (error == 0) return;
  const int number = ErrorNumberOf(error);
  // The system's own reason goes in brackets, since several errno values share one number.
  throw RuntimeError(number, RuntimeError::DefaultDescription(number) + QStringLiteral(": ") + DisplayPath(path) +
                                 QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) +
                                 QLatin1Char(')'));
}
