// Readings in half-width katakana, as the platform's string conversion
// gives them with its katakana and narrow flags together.
#pragma once

#include <QString>
#include <QStringView>

// Hiragana become katakana; then the half-width mapping of ToHalfWidth:
// katakana to half-width katakana (a voiced or semi-voiced one to its letter
// and the mark), full-width letters, digits and signs to ASCII, the
// ideographic space to a blank. What has no half-width form stays.
QString ToNarrowKatakana(QStringView text);
