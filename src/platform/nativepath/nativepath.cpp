#include "nativepath.h"

#include <QUrl>

namespace {

// A byte that is no part of a valid UTF-8 sequence is kept as this plus the byte.
constexpr char16_t kKeptByteBase = 0xDC00;
constexpr char16_t kFirstKeptByte = kKeptByteBase + 0x80;
constexpr char16_t kLastKeptByte = kKeptByteBase + 0xFF;

// The length of the valid UTF-8 sequence at `p` (at most `available` bytes)
// and its code point, or 0 when the bytes there are no valid sequence:
// overlong forms, surrogates and code points past U+10FFFF are not valid.
int ValidSequence(const unsigned char* p, qsizetype available, char32_t& cp) {
  const unsigned char lead = p[0];
  int length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (available < length) return 0;
  for (int k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (p[k] & 0x3F);
  }
  if (length == 3 && cp < 0x800) return 0;
  if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return length;
}

// Calls `text(from, to)` for each run of characters and `kept(byte)` for
// each kept byte, in order. A low surrogate that completes a pair is part
// of a character (U+10080 is D800 DC80), never a kept byte.
template <typename Text, typename Kept>
void WalkPath(QStringView path, Text&& text, Kept&& kept) {
  qsizetype runStart = 0;
  qsizetype i = 0;
  while (i < path.size()) {
    const char16_t u = path[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
      i += 2;
    } else if (u >= kFirstKeptByte && u <= kLastKeptByte) {
      if (runStart < i) text(runStart, i);
      kept(static_cast<char>(u - kKeptByteBase));
      runStart = ++i;
    } else {
      ++i;
    }
  }
  if (runStart < path.size()) text(runStart, path.size());
}

}  // namespace

QString PathFromNative(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  QString out;
  out.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out += QChar(p[i]);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const int length = ValidSequence(p + i, n - i, cp);
    if (length == 0) {
      out += QChar(static_cast<char16_t>(kKeptByteBase + p[i]));
      ++i;
    } else if (QChar::requiresSurrogates(cp)) {
      out += QChar(QChar::highSurrogate(cp));
      out += QChar(QChar::lowSurrogate(cp));
      i += length;
    } else {
      out += QChar(static_cast<char16_t>(cp));
      i += length;
    }
  }
  return out;
}

QByteArray NativePath(QStringView path) {
  QByteArray out;
  out.reserve(path.size() * 3);
  WalkPath(
      path, [&](qsizetype from, qsizetype to) { out += path.sliced(from, to - from).toUtf8(); },
      [&](char byte) { out += byte; });
  return out;
}

bool PathHasRawBytes(QStringView path) {
  bool raw = false;
  WalkPath(path, [](qsizetype, qsizetype) {}, [&](char) { raw = true; });
  return raw;
}

QString DisplayPath(QStringView path) {
  QString out;
  out.reserve(path.size());
  WalkPath(
      path, [&](qsizetype from, qsizetype to) { out += path.sliced(from, to - from); },
      [&](char) { out += QChar(QChar::ReplacementCharacter); });
  return out;
}

QString LocalFileOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  const QString path = PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
  if (!PathHasRawBytes(path)) return url.toLocalFile();
  // As QUrl::toLocalFile writes a file on another host: "//host/path".
  const QString host = url.host();
  if (host.isEmpty()) return path;
  return u"//"_qs + host + (path.startsWith(u'/') ? QString() : u"/"_qs) + path;
}
