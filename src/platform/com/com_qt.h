// Qt forms of the variant conversions, for the window program.
#pragma once

#include <QString>
#include <QStringView>

#include "com_variant.h"

namespace com {

// A wide-string variant holding the text; throws Error.
inline Var ToVar(QStringView text) {
  return Var(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<std::size_t>(text.size())));
}

// The value of a variant as text; throws Error when it has none.
inline QString ToQString(const Variant& v) {
  const std::u16string s = TextOf(v);
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

}  // namespace com
