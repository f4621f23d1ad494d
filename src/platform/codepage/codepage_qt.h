// Qt forms of the code page 932 conversions.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "codepage.h"

namespace cp932 {

// The length travels with the pointer both ways, so zero bytes inside the data do not end the
// text.
inline QString ToQString(QByteArrayView bytes) {
  const std::u16string s =
      Decode(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// The view need not end in a zero unit; the size bounds it. The bytes are copied before s goes
// away.
inline QByteArray FromQString(QStringView text) {
  const std::string s = Encode(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size())));
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace cp932
