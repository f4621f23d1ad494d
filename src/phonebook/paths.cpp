#include "paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "nativepath.h"

bool FileExists(QString& path) {
  if (path.isEmpty()) return false;
  if (path.endsWith(u'/')) path.chop(1);
  if (path.isEmpty()) return false;

  const QByteArray native = NativePath(path);
  // Open first and ask the open file what it is: a FIFO opened without
  // O_NONBLOCK would wait for a writer.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

QString GetExtension(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    const QChar c = path[i];
    if (c == u'.') return path.mid(i + 1).toUpper();
    if (c == u'\\' || c == u'/') return {};
  }
  return {};
}
