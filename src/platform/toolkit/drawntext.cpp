#include "drawntext.h"

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral(u"…");

// The length of the first `n` units of `text`, one fewer when unit n would
// be the low half of a pair whose high half is kept.
qsizetype HeadLength(QStringView text, qsizetype n) {
  if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate()) --n;
  return n;
}

// The start of the last `n` units of `text`, one later when it would be the
// low half of a pair whose high half is dropped.
qsizetype TailStart(QStringView text, qsizetype n) {
  qsizetype start = text.size() - n;
  if (start > 0 && start < text.size() && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) ++start;
  return start;
}

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// The length of the line ending at `i`: 2 for CR LF, 1 for a lone CR or LF.
qsizetype EndLength(QStringView text, qsizetype i) {
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// Appends the lines of `text` from `from`, each longer than `limit` cut in
// its middle, and at most `maxLines` of them; returns where it stopped.
qsizetype PutLines(QString& out, QStringView text, qsizetype from, qsizetype maxLines, qsizetype limit) {
  qsizetype start = from;
  for (qsizetype done = 0; done < maxLines && start <= text.size(); ++done) {
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const QStringView line = text.sliced(start, end - start);
    if (line.size() <= limit) {
      out += line;
    } else {
      const qsizetype keep = std::max<qsizetype>(0, limit - 1) / 2;
      out += line.first(HeadLength(line, keep));
      out += kEllipsis;
      out += line.sliced(TailStart(line, keep));
    }
    if (end == text.size()) return text.size() + 1;
    const qsizetype endLength = EndLength(text, end);
    out += text.sliced(end, endLength);
    start = end + endLength;
  }
  return start;
}

}  // namespace

QString DrawnText(const QString& text, qsizetype limit) {
  if (text.size() <= limit) return text;
  return text.left(HeadLength(text, std::max<qsizetype>(0, limit)));
}

QString DrawnMessage(const QString& text, qsizetype lineLimit, qsizetype lineCount) {
  const QStringView all(text);
  qsizetype lines = 1;
  qsizetype run = 0;
  bool longLine = false;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (IsLineEnd(all[i])) {
      ++lines;
      run = 0;
      i += EndLength(all, i) - 1;
    } else if (++run > lineLimit) {
      longLine = true;
    }
  }
  if (!longLine && lines <= lineCount) return text;

  QString out;
  if (lines <= lineCount) {
    PutLines(out, all, 0, lines, lineLimit);
    return out;
  }
  // The first and the last lines around a line "…".
  const qsizetype first = std::max<qsizetype>(1, lineCount / 2);
  const qsizetype last = std::max<qsizetype>(1, lineCount - first - 1);
  PutLines(out, all, 0, first, lineLimit);
  out += kEllipsis;
  // Where the last `last` lines begin: after the `last`-th line end from the back.
  qsizetype start = all.size();
  qsizetype ends = 0;
  while (start > 0) {
    const qsizetype i = start - 1;
    if (!IsLineEnd(all[i])) {
      --start;
      continue;
    }
    const qsizetype endAt = all[i] == u'\n' && i > 0 && all[i - 1] == u'\r' ? i - 1 : i;
    if (++ends == last) {
      out += all.sliced(endAt, start - endAt);  // the "…" line ends as the text's lines do
      break;
    }
    start = endAt;
  }
  PutLines(out, all, start, last, lineLimit);
  return out;
}
