// What the QR code window makes of one phonebook entry without any window:
// the contact text, its handset emoji in their escape form, the character
// codes for the encoder, the file name proposed for a saved picture, and the
// bytes of a 1-bit BMP picture.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "store.h"

// The contact text of an entry: "MEMORY:" with the personal data, "NAME1:"
// with the name, "NAME2:" with the reading, then "MAIL1:" to "MAIL3:" and
// "TEL1:" to "TEL3:" for the slots that have a value; every line ends with
// a single CR. Values go in exactly as stored.
QString QrContactText(const EntryData& entry);

// One handset emoji: its Shift_JIS code, the character code page 932 gives
// for it, and the five characters that stand for it in the contact text
// (ESC "$", the page letter, the character 0x21 + n for the n-th code of the
// page, SI).
struct EmojiEscape {
  uint16_t code;
  QChar character;
  QString escape;
};

// The 486 emoji of the six pages G, E, F, O, P and Q, in that order and each
// page in ascending code order.
const std::vector<EmojiEscape>& EmojiEscapeTable();

// The text with every emoji character replaced by its escape.
QString EscapeEmoji(const QString& text);

// The encoder's character code of one UTF-16 unit: its code page 932 byte,
// or its double-byte code sign-extended from 16 bits. A unit the code page
// cannot represent gives the code of "?".
int32_t QrCharacterCode(QChar c);

// Whether the encoder is not given this code: the level-2 kanji from 0xE040
// to 0xEAA4 and the IBM extension from 0xFA40 to 0xFC4B.
bool IsUncarriedCode(int32_t code);

// The code that stands in for a character the encoder is not given: the
// full-width low line 0x8151, sign-extended.
inline constexpr int32_t kReplacementCode = -32431;

// The codes of a text, one per UTF-16 unit, and the characters replaced by
// kReplacementCode, in text order, each followed by ",".
struct QrCodeList {
  std::vector<int32_t> codes;
  QString replaced;
};
QrCodeList QrCharacterCodes(const QString& text);

// The entry's name made fit for a file name: the characters \ / : , ; * ? "
// < > | replaced by their full-width forms (the double quote by the double
// prime). Nothing else changes and no extension is added.
QString QrPictureFileName(const QString& name);

// The bytes of a 1-bit BMP picture of width x height pixels, rows from the
// bottom up, colour 0 white and 1 black; `isBlack(x, y)` tells the pixels,
// (0, 0) being the top left one.
QByteArray MonoBmpBytes(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& isBlack);
