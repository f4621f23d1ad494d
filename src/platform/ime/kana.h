// The conversion of a reading to half-width katakana, as the platform's
// string conversion does it with the katakana and narrow flags together.
#pragma once

#include <QString>
#include <QStringView>

// Hiragana and full-width katakana become half-width katakana, a voiced or
// semi-voiced kana the plain one followed by the half-width sound mark;
// full-width letters, digits and signs, the ideographic space and the kana
// punctuation become their half-width forms. Characters without a half-width
// form (kanji, ヵ, ヶ, ヮ, ヰ, ヱ, ...) stay as they are.
QString NarrowKatakana(QStringView text);

// Whether every character is a kana (hiragana, katakana of either width,
// the prolonged sound mark, sound marks, the middle dot); false for "".
bool IsAllKana(QStringView text);
