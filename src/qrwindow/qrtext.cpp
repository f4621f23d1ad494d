/*
 * Turns a phonebook entry into what the encoder takes, and builds the name and bytes of a saved
 * picture. The text goes from QrContactText through EscapeEmoji to QrCharacterCodes. Escaping has
 * to come first: the table's codes on pages P and Q lie in a range that IsUncarriedCode rejects,
 * so those emoji would end up as the replacement code. QrPictureFileName and MonoBmpBytes stand
 * apart from that path.
 */
#include "qrtext.h"

#include <QHash>
#include <limits>

#include "codepage.h"
#include "runtime_error.h"

QString QrContactText(const EntryData& entry) {
  constexpr QChar CR(u'\r');
  QString text = u"MEMORY:"_qs;
  // These first three lines are written even when their value is empty; only the mail and
  // telephone lines are left out.
  text += entry(SlotPersonal, PartValue) + CR;
  text += u"NAME1:"_qs + entry(SlotName, PartValue) + CR;
  text += u"NAME2:"_qs + entry(SlotKana, PartValue) + CR;
  // A label belongs to its slot: an empty first slot does not move the
  // second one up.
  static const struct {
    int slot;
    const char16_t* label;
  } kOptional[] = {{SlotMail1, u"MAIL1:"}, {SlotMail2, u"MAIL2:"}, {SlotMail3, u"MAIL3:"},
                   {SlotTel1, u"TEL1:"},   {SlotTel2, u"TEL2:"},   {SlotTel3, u"TEL3:"}};
  for (const auto& line : kOptional) {
    const QString& value = entry(line.slot, PartValue);
    if (!value.isEmpty()) text += QString::fromUtf16(line.label) + value + CR;
  }
  return text;
}

const std::vector<EmojiEscape>& EmojiEscapeTable() {
  static const std::vector<EmojiEscape> table = [] {
    static const struct {
      char letter;
      uint16_t first;
      uint16_t last;
    } kPages[] = {{'G', 0xF941, 0xF99B}, {'E', 0xF741, 0xF79B}, {'F', 0xF7A1, 0xF7FA},
                  {'O', 0xF9A1, 0xF9ED}, {'P', 0xFB41, 0xFB8E}, {'Q', 0xFBA1, 0xFBDE}};
    std::vector<EmojiEscape> rows;
    for (const auto& page : kPages) {
      int n = 0;
      for (uint32_t code = page.first; code <= page.last; ++code) {
        // 0x7F is no valid second byte in Shift_JIS. Skipping it without counting keeps the
        // escapes consecutive: on page G, 0xF97E has n = 61 and gives 0x5E, and 0xF980 has n = 62
        // and gives 0x5F.
        if ((code & 0xFF) == 0x7F) continue;
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::u16string ch = cp932::Decode(std::string_view(bytes, 2));
        QString escape;
        escape += QChar(0x1B);
        escape += u'$';
        escape += QLatin1Char(page.letter);
        escape += QChar(0x21 + n);
        escape += QChar(0x0F);
        // A code that does not decode to exactly one UTF-16 unit keeps its row with a null
        // character, which EscapeEmoji passes over.
        rows.push_back({static_cast<uint16_t>(code), ch.size() == 1 ? QChar(ch[0]) : QChar(), escape});
        ++n;
      }
    }
    return rows;
  }();
  return table;
}

QString EscapeEmoji(const QString& text) {
  // Every escape is made of single-byte characters only, so replacing the
  // rows one after another gives the same text as this single pass.
  static const QHash<char16_t, QString> byCharacter = [] {
    QHash<char16_t, QString> map;
    for (const EmojiEscape& row : EmojiEscapeTable()) {
      // If two rows share a character the first one wins, as it would when replacing row by row.
      if (!row.character.isNull() && !map.contains(row.character.unicode())) {
        map.insert(row.character.unicode(), row.escape);
      }
    }
    return map;
  }();
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const auto it = byCharacter.constFind(c.unicode());
    if (it == byCharacter.constEnd()) out += c;
    else out += *it;
  }
  return out;
}

int32_t QrCharacterCode(QChar c) {
  const char16_t unit = c.unicode();
  const std::string bytes = cp932::Encode(std::u16string_view(&unit, 1));
  // Through unsigned char, so a half-width kana byte such as 0xB1 gives 177 and not a negative
  // number.
  if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 2) {
    const auto code = static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                            static_cast<unsigned char>(bytes[1]));
    // Codes from 0x8000 up turn negative: 0x82A0 becomes -32096.
    return static_cast<int16_t>(code);
  }
  return cp932::kUnmappable;
}

bool IsUncarriedCode(int32_t code) {
  // Undoes the sign extension, so the ranges can be compared as plain 16-bit codes. Single-byte
  // codes stay below both ranges.
  const auto v = static_cast<uint16_t>(code);
  return (v >= 0xE040 && v <= 0xEAA4) || (v >= 0xFA40 && v <= 0xFC4B);
}

QrCodeList QrCharacterCodes(const QString& text) {
  QrCodeList list;
  list.codes.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    int32_t code = QrCharacterCode(c);
    if (IsUncarriedCode(code)) {
      code = kReplacementCode;
      list.replaced += c;
      list.replaced += u',';
    }
    // One code is added per unit, replaced or not, so the caller can index the codes by the text's
    // length.
    list.codes.push_back(code);
  }
  return list;
}

QString QrPictureFileName(const QString& name) {
  static const struct {
    char16_t from;
    char16_t to;
  } kReplacements[] = {{u'\\', u'\uFFE5'}, {u'/', u'\uFF0F'}, {u':', u'\uFF1A'}, {u',', u'\uFF0C'},
                       {u';', u'\uFF1B'},  {u'*', u'\uFF0A'}, {u'?', u'\uFF1F'}, {u'"', u'\u2033'},
                       {u'<', u'\uFF1C'},  {u'>', u'\uFF1E'}, {u'|', u'\uFF5C'}};
  QString out = name;
  // No full-width form is itself in the from column, so the order of the rows does not matter.
  for (const auto& r : kReplacements) out.replace(QChar(r.from), QChar(r.to));
  return out;
}

namespace {
// Writes the low byte first into a buffer that already has its full size: 62 in four bytes becomes
// 3E 00 00 00.
void PutLe(QByteArray& b, qsizetype at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

QByteArray MonoBmpBytes(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& isBlack) {
  if (width < 0 || height < 0) throw RuntimeError(ErrInvalidCall);
  // Rows are padded to a multiple of four bytes, as BMP requires: 183 pixels need 23 bytes and
  // take 24. The 64-bit arithmetic keeps large sizes from overflowing before the check below.
  const int64_t rowBytes = (static_cast<int64_t>(width) + 7) / 8;
  const int64_t stride = (rowBytes + 3) / 4 * 4;
  const int64_t dataSize = stride * height;
  // 14 bytes of file header, 40 of information header and 8 for two colours.
  constexpr int64_t kHeader = 62;
  if (kHeader + dataSize > std::numeric_limits<int32_t>::max()) throw RuntimeError(ErrOverflow);

  // Every pixel is read before anything else is made, bottom row first.
  QByteArray bmp(static_cast<qsizetype>(kHeader + dataSize), '\0');
  for (int32_t y = height - 1; y >= 0; --y) {
    const qsizetype row = kHeader + static_cast<qsizetype>(height - 1 - y) * stride;
    for (int64_t k = 0; k < rowBytes; ++k) {
      unsigned byte = 0;
      for (int j = 0; j < 8; ++j) {
        const int64_t x = 8 * k + j;
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The width test comes
        // first, so isBlack is not asked beyond the row and the spare bits stay 0.
        if (x < width && isBlack(static_cast<int32_t>(x), y)) byte |= 0x80u >> j;
      }
      bmp[row + static_cast<qsizetype>(k)] = static_cast<char>(byte);
    }
  }

  // Header fields not written below, such as compression, keep the zeros the array was filled
  // with.
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLe(bmp, 2, static_cast<uint32_t>(kHeader + dataSize), 4);  // file size
  PutLe(bmp, 10, kHeader, 4);                                     // offset of the pixels
  PutLe(bmp, 14, 40, 4);                                          // information header size
  PutLe(bmp, 18, static_cast<uint32_t>(width), 4);
  PutLe(bmp, 22, static_cast<uint32_t>(height), 4);  // positive: bottom-up rows
  PutLe(bmp, 26, 1, 2);                              // planes
  PutLe(bmp, 28, 1, 2);                              // bits per pixel
  PutLe(bmp, 34, static_cast<uint32_t>(dataSize), 4);
  // Colour table: 0 white, 1 black (blue, green, red, 0).
  PutLe(bmp, 54, 0x00FFFFFF, 4);
  PutLe(bmp, 58, 0x00000000, 4);
  return bmp;
}
