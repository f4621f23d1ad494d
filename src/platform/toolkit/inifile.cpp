#include "inifile.h"

#include <QStringDecoder>
#include <QStringList>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

QByteArrayView Trimmed(QByteArrayView v) {
  while (!v.isEmpty() && IsBlank(v.front())) v = v.sliced(1);
  while (!v.isEmpty() && IsBlank(v.back())) v.chop(1);
  return v;
}

// Whether a line is text: well-formed UTF-8 (no overlong forms, no
// surrogates, nothing beyond U+10FFFF) without control characters but tab.
// Runs of plain ASCII are passed eight bytes at a time.
bool IsText(QByteArrayView line) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const auto* end = p + line.size();
  while (p < end) {
    if (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, sizeof w);
      constexpr uint64_t kHigh = 0x8080808080808080ull;
      // No byte at or above 0x80 and none below 0x20.
      if ((w & kHigh) == 0 && ((w - 0x2020202020202020ull) & kHigh) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      if (c < 0x20 && c != '\t') return false;
      ++p;
      continue;
    }
    int more = 0;
    char32_t min = 0, cp = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += more + 1;
  }
  return true;
}

// Whether a key is written as the file writes it: then its bytes are the key.
bool IsPlainName(QByteArrayView raw) {
  for (const char c : raw) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.')) {
      return false;
    }
  }
  return true;
}

// A key or section name as written in the file: "\" stands for "/", "%XX"
// and "%UXXXX" for a character by its code.
QString UnescapedName(QByteArrayView raw) {
  const QString text = QString::fromUtf8(raw);
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c == u'\\') {
      out += u'/';
      ++i;
      continue;
    }
    if (c == u'%' && i + 1 < text.size()) {
      const qsizetype from = text[i + 1] == u'U' ? i + 2 : i + 1;
      const qsizetype digits = text[i + 1] == u'U' ? 4 : 2;
      if (from + digits <= text.size()) {
        char16_t code = 0;
        bool ok = true;
        for (qsizetype d = from; d < from + digits; ++d) {
          const char16_t h = text[d].unicode();
          ok = ok && IsHexDigit(h);
          if (ok) code = static_cast<char16_t>(code * 16 + HexValue(static_cast<char>(h)));
        }
        if (ok) {
          out += QChar(code);
          i = from + digits;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

// The name as the file writes it: letters, digits, "_", "-" and "." as they
// are, any other character by its code. ("/" too: the "\" QSettings wrote
// for it would hide a "=" right after it.)
QByteArray EscapedName(const QString& name) {
  static const char hex[] = "0123456789ABCDEF";
  QByteArray out;
  for (const QChar qc : name) {
    const char16_t c = qc.unicode();
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' ||
        c == u'.') {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
    }
  }
  return out;
}

QString SectionName(QByteArrayView raw) {
  if (raw.compare("general", Qt::CaseInsensitive) == 0) return {};
  if (raw.compare("%general", Qt::CaseInsensitive) == 0) return QString::fromLatin1(raw.sliced(1));
  return UnescapedName(raw);
}

QByteArray SectionLine(const QString& section) {
  if (section.isEmpty()) return "[General]";
  if (section.compare(u"general", Qt::CaseInsensitive) == 0) return "[%" + section.toLatin1() + "]";
  return "[" + EscapedName(section) + "]";
}

// The text of a stored value, read as QSettings reads it: blanks around it
// dropped, "\" escapes, double quotes around any part of it (which keep its
// blanks, commas and ";"), and unquoted commas between the items of a list.
// Then its type marks: "@@" stands for "@", "@String(...)" for its content,
// "@Invalid()" for no value at all, and other typed values are no text.
std::optional<QString> DecodedValue(QByteArrayView raw) {
  QStringList items;
  bool isList = false;
  QString item;
  QByteArray plain;          // bytes of the item not yet decoded
  // One decoder for the whole value, as QSettings reads it: a byte order mark
  // is dropped where the value's first plain bytes start with one.
  QStringDecoder utf8(QStringDecoder::Utf8);
  bool quoted = false;       // the current item had a quote
  bool inQuotes = false;
  qsizetype keepBlanks = 0;  // trailing blanks before here are the item's own
  qsizetype i = 0;
  const qsizetype n = raw.size();
  const auto skipBlanks = [&] {
    while (i < n && IsBlank(raw[i])) ++i;
  };
  const auto flush = [&] {
    if (!plain.isEmpty()) item += utf8.decode(plain);
    plain.clear();
  };
  const auto finishItem = [&] {
    flush();
    if (!quoted) {
      while (item.size() > keepBlanks && (item.back() == u' ' || item.back() == u'\t')) item.chop(1);
    }
  };

  skipBlanks();
  while (i < n) {
    const char c = raw[i];
    if (c == '\\') {
      ++i;
      flush();
      if (i >= n) {  // a "\" at the end stands for nothing and keeps the blanks before it
        keepBlanks = item.size();
        break;
      }
      const char e = raw[i++];
      switch (e) {
        case 'a': item += u'\a'; break;
        case 'b': item += u'\b'; break;
        case 'f': item += u'\f'; break;
        case 'n': item += u'\n'; break;
        case 'r': item += u'\r'; break;
        case 't': item += u'\t'; break;
        case 'v': item += u'\v'; break;
        case '"':
        case '?':
        case '\'':
        case '\\': item += QChar(static_cast<char16_t>(e)); break;
        case 'x':
          if (i < n && IsHexDigit(static_cast<char16_t>(raw[i]))) {
            char16_t code = 0;
            while (i < n && IsHexDigit(static_cast<char16_t>(raw[i]))) code = static_cast<char16_t>(code * 16 + HexValue(raw[i++]));
            item += QChar(code);
          }
          break;
        default:
          if (e >= '0' && e <= '7') {
            char16_t code = static_cast<char16_t>(e - '0');
            while (i < n && raw[i] >= '0' && raw[i] <= '7') code = static_cast<char16_t>(code * 8 + (raw[i++] - '0'));
            item += QChar(code);
          }
          // Any other escaped character is dropped.
          break;
      }
      keepBlanks = item.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        flush();
        keepBlanks = item.size();
      }
    } else if (c == ',' && !inQuotes) {
      finishItem();
      items << item;
      isList = true;
      item.clear();
      quoted = false;
      keepBlanks = 0;
      ++i;
      skipBlanks();
    } else {
      qsizetype j = i + 1;
      while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') ++j;
      plain += raw.sliced(i, j - i);
      i = j;
    }
  }
  finishItem();

  if (isList) {
    items << item;
    for (QString& s : items) {
      if (!s.startsWith(u'@')) continue;
      if (!s.startsWith(u"@@")) return QString();  // a list of typed values: no text
      s.remove(0, 1);
    }
    return items.join(u',');
  }
  if (item.startsWith(u'@')) {
    if (item.endsWith(u')')) {
      if (item.startsWith(u"@String(")) return item.sliced(8).chopped(1);
      if (item.startsWith(u"@ByteArray(")) return QString::fromUtf8(item.sliced(11).chopped(1).toLatin1());
      if (item == u"@Invalid()") return std::nullopt;
      for (const char16_t* typed : {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point("}) {
        if (item.startsWith(QStringView(typed))) return QString();
      }
    }
    if (item.startsWith(u"@@")) return item.sliced(1);
  }
  return item;
}

// The value as QSettings writes a string, so that it (and this reader) reads
// back the same: "@" doubled at the start, "\" escapes for "\", quotes and
// control characters (a hex digit right after a hex escape escaped too), and
// double quotes around a value with ",", ";" or "=" or blanks at its ends.
// A text with NUL characters is written as "@String(...)". U+FEFF is escaped
// too: as the first character of a value a reader would take it for a byte
// order mark and drop it.
QByteArray EncodedValue(const QString& value) {
  QString text;
  if (value.contains(QChar(0))) text = u"@String("_qs + value + u')';
  else if (value.startsWith(u'@')) text = u'@' + value;
  else text = value;

  QString out;
  out.reserve(text.size() + 8);
  bool quotes = false;
  bool afterHexEscape = false;
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c == u';' || c == u',' || c == u'=') quotes = true;
    if (afterHexEscape && IsHexDigit(c)) {
      out += u"\\x"_qs + QString::number(c, 16);
      continue;
    }
    afterHexEscape = false;
    switch (c) {
      case u'\0': out += u"\\0"; afterHexEscape = true; break;
      case u'\a': out += u"\\a"; break;
      case u'\b': out += u"\\b"; break;
      case u'\f': out += u"\\f"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      case u'\v': out += u"\\v"; break;
      case u'"':
      case u'\\': out += u'\\'; out += qc; break;
      default:
        if (c < 0x20 || c == 0x7F || c == 0xFEFF) {
          out += u"\\x"_qs + QString::number(c, 16);
          afterHexEscape = true;
        } else {
          out += qc;
        }
    }
  }
  QByteArray bytes = out.toUtf8();
  if (quotes || bytes.startsWith(' ') || bytes.endsWith(' ')) bytes = '"' + bytes + '"';
  return bytes;
}

}  // namespace

IniDocument::IniDocument(QByteArray bytes) : text_(std::move(bytes)) {
  if (text_.contains('\0')) {
    text_.removeIf([](char c) { return c == '\0'; });
    mended_ = true;
  }
  if (!text_.isEmpty() && text_.back() != '\n') mended_ = true;  // the last line gets its end

  const char* const data = text_.constData();
  const qsizetype size = text_.size();
  std::size_t lines = 1;
  for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(data + size - p))));
       ++p) {
    ++lines;
  }
  lines_.reserve(lines);
  int section = 0;
  qsizetype at = 0;
  while (at < size) {
    // A line ends at LF, CR LF or a lone CR; every end is written as LF.
    const char* start = data + at;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(size - at)));
    qsizetype len = lf ? lf - start : size - at;
    qsizetype next = at + len + (lf ? 1 : 0);
    if (const auto* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(len)))) {
      mended_ = true;
      if (cr - start == len - 1) {
        --len;
      } else {
        len = cr - start;
        next = at + len + 1;
      }
    }
    AddLine(at, len, section);
    at = next;
  }
}

QByteArrayView IniDocument::TextOf(const Line& l) const {
  return l.owned ? QByteArrayView(l.own) : QByteArrayView(text_).sliced(l.from, l.size);
}

int IniDocument::SectionId(const QString& name) {
  const auto it = sectionIds_.constFind(name);
  if (it != sectionIds_.cend()) return *it;
  const int id = static_cast<int>(sectionIds_.size());
  sectionIds_.insert(name, id);
  return id;
}

// A key as the index holds it: the bytes the file writes for it.
QByteArrayView IniDocument::StoredKey(QByteArrayView raw) {
  if (IsPlainName(raw)) return raw;
  keys_.push_back(EscapedName(UnescapedName(raw)));
  return keys_.back();
}

void IniDocument::AddLine(qsizetype from, qsizetype size, int& section) {
  while (QByteArrayView(text_).sliced(from, size).startsWith(kByteOrderMark)) {  // files joined together
    from += 3;
    size -= 3;
    mended_ = true;
  }
  const QByteArrayView raw = QByteArrayView(text_).sliced(from, size);
  if (!IsText(raw)) {
    mended_ = true;
    return;
  }
  Line line;
  line.from = from;
  line.size = size;
  const QByteArrayView t = Trimmed(raw);
  if (!t.isEmpty() && t.front() == '[') {
    const qsizetype close = t.indexOf(']');
    const QByteArrayView name = Trimmed(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
    if (close < 0) {  // cut short: the name is all there is
      line.own = "[" + name.toByteArray() + "]";
      line.owned = true;
      mended_ = true;
    }
    section = SectionId(SectionName(name));
    line.header = true;
  } else if (!t.isEmpty() && t.front() != ';' && t.front() != '#') {
    // A key: up to the first "=" outside quotes, unless a ";" outside quotes
    // (a comment) comes first. A "\" takes the character after it along.
    qsizetype equals = -1;
    bool inQuotes = false;
    for (qsizetype i = 0; i < raw.size() && equals < 0; ++i) {
      const char c = raw[i];
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inQuotes = !inQuotes;
      } else if (c == '=' && !inQuotes) {
        equals = i;
      } else if (c == ';' && !inQuotes) {
        break;
      }
    }
    const QByteArrayView key = equals < 0 ? QByteArrayView() : Trimmed(raw.first(equals));
    if (key.isEmpty()) {  // no "=", or nothing in front of it
      mended_ = true;
      return;
    }
    line.key = StoredKey(key);
    line.equals = equals;
    line.hash = qHash(line.key, static_cast<size_t>(section));
  }
  line.section = section;
  lines_.push_back(std::move(line));
  indexStale_ = true;
}

void IniDocument::Reindex() const {
  if (!indexStale_) return;
  keyLines_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].equals >= 0) keyLines_.push_back({lines_[i].hash, i});
  }
  indexStale_ = false;
}

// The last line of the key in the section: the one that counts.
const IniDocument::Line* IniDocument::Find(int section, QByteArrayView key) const {
  Reindex();
  const size_t hash = qHash(key, static_cast<size_t>(section));
  for (auto it = keyLines_.crbegin(); it != keyLines_.crend(); ++it) {
    if (it->hash != hash) continue;
    const Line& l = lines_[it->line];
    if (l.section == section && l.key == key) return &l;
  }
  return nullptr;
}

// The value of a key line: after its "=", up to a ";" outside quotes.
std::optional<QString> IniDocument::ValueOf(const Line& l) const {
  const QByteArrayView text = TextOf(l);
  bool inQuotes = false;
  qsizetype end = text.size();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (c == ';' && !inQuotes && i > l.equals) {
      end = i;
      break;
    }
  }
  return DecodedValue(text.sliced(l.equals + 1, end - l.equals - 1));
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const auto id = sectionIds_.constFind(section);
  if (id == sectionIds_.cend()) return std::nullopt;
  const Line* l = Find(*id, EscapedName(key));
  if (!l) return std::nullopt;
  return ValueOf(*l);
}

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  if (key.isEmpty()) return false;  // a line "=value" is no key
  const QByteArray encoded = EncodedValue(value);
  const int id = SectionId(section);
  const QByteArray written = EscapedName(key);
  if (const Line* found = Find(id, written)) {
    Line& l = lines_[static_cast<std::size_t>(found - lines_.data())];
    const std::optional<QString> current = ValueOf(l);
    if (current && *current == value) return false;
    const QByteArray keyText = Trimmed(TextOf(l).first(l.equals)).toByteArray();
    l.own = keyText + '=' + encoded;
    l.owned = true;
    l.equals = keyText.size();
    return true;
  }

  keys_.push_back(written);
  Line added;
  added.own = written + '=' + encoded;
  added.owned = true;
  added.section = id;
  added.key = keys_.back();
  added.equals = written.size();
  added.hash = qHash(added.key, static_cast<size_t>(id));
  // After the last key (or the section line) of the section's last part.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    const Line& l = lines_[i];
    if ((l.header || l.equals >= 0) && l.section == id) {
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(added));
      indexStale_ = true;
      return true;
    }
  }
  if (!lines_.empty() && !Trimmed(TextOf(lines_.back())).isEmpty()) {
    Line blank;
    blank.owned = true;
    lines_.push_back(std::move(blank));
  }
  Line header;
  header.own = SectionLine(section);
  header.owned = true;
  header.header = true;
  header.section = id;
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(added));
  indexStale_ = true;
  return true;
}

QByteArray IniDocument::ToBytes() {
  qsizetype size = 0;
  for (const Line& l : lines_) size += TextOf(l).size() + 1;
  QByteArray out;
  out.reserve(size);
  for (const Line& l : lines_) {
    out += TextOf(l);
    out += '\n';
  }
  mended_ = false;
  return out;
}
