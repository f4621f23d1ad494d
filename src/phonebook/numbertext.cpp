#include "numbertext.h"

QString NumberToText(double value) {
  if (value == 0) return QStringLiteral("0");  // also for -0
  // QString::number formats in the C locale whatever the process locale is.
  return QString::number(value, 'G', 15);
}
