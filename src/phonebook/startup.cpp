/*
 * Builds the command-line text; with no argument after the program name it is empty.
 */
#include "startup.h"

#include <QStringList>

#include "nativepath.h"

QString CommandLineText(int argc, const char* const* argv) {
  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << PathFromNative(argv[i]);
  QString text = parts.join(u' ');
  text.remove(u'"');
  return text;
}
