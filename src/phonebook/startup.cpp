#include "startup.h"

#include <QStringList>

QString CommandLineText(int argc, const char* const* argv) {
  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  QString text = parts.join(u' ');
  text.remove(u'"');
  return text;
}
