// The half-width form of a text, as the Japanese desktop's width mapping
// gives it: full-width Latin letters, digits and symbols become ASCII, the
// ideographic space a blank, full-width katakana and the katakana punctuation
// half-width katakana, a voiced or semi-voiced katakana its letter followed by
// the half-width voicing mark. Everything without a half-width form (hiragana,
// kanji, the full-width currency signs, the typographic quotes, the few
// katakana that have no half-width letter) stays as it is, so the result can
// always be written in Shift_JIS when the text could.
#pragma once

#include <QString>
#include <QStringView>

QString ToHalfWidth(QStringView text);
