#include "katakana.h"

#include "halfwidth.h"

QString ToNarrowKatakana(QStringView text) {
  QString katakana;
  katakana.reserve(text.size());
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    // ぁ .. ゖ and ゝ ゞ stand 0x60 below their katakana.
    const bool hiragana = (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E;
    katakana += hiragana ? QChar(static_cast<char16_t>(c + 0x60)) : qc;
  }
  return ToHalfWidth(katakana);
}
