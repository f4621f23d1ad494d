#include "vcardwriter.h"

#include <QStringList>
#include <cmath>

#include "codepage_qt.h"
#include "models.h"
#include "numeric.h"
#include "runtime_error.h"
#include "safefile.h"
#include "store.h"

namespace {

const QString kSuffix = QStringLiteral(".___");
const QString kNoteHead = QStringLiteral("NOTE;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE");

// A value written as it stands keeps to its own line: a line break in it
// (from a decoded value or an imported one) would end the property there and
// turn the rest into lines of their own.
QString OneLine(const QString& v) {
  if (!v.contains(u'\r') && !v.contains(u'\n')) return v;
  QString s = v;
  s.replace(u"\r\n"_qs, u" "_qs);
  s.replace(u'\r', u' ');
  s.replace(u'\n', u' ');
  return s;
}

// The first field of a value: its text before the first ";". A value
// without ";" has no fields to test.
qsizetype FirstSemicolon(const QString& v) {
  const qsizetype p = v.indexOf(u';');
  if (p < 0) throw RuntimeError(ErrInvalidCall, u"A file setting without \";\": "_qs + v);
  return p;
}

// The entry's group number from its group number value, taken down to a
// whole number like everywhere else the program names a group.
int16_t GroupNumberOf(const QString& v) {
  const auto n = ReadNumber(v);
  if (!n) throw RuntimeError(ErrTypeMismatch, u"A group number that is not a number: "_qs + v);
  const double whole = std::floor(*n);
  if (whole < -32768 || whole > 32767) throw RuntimeError(ErrOverflow, u"A group number out of range: "_qs + v);
  return static_cast<int16_t>(whole);
}

class Writer {
 public:
  Writer(const QString& modelCode, VCardCoder& coder)
      : coder_(coder), vSeries_(IsVSeriesModel(modelCode)), autoReply_(HasAutoReply(modelCode)) {}

  QString Build();

 private:
  QString Coded(const QString& text) { return coder_.Encode(text).toUpper(); }
  QString CodedText(const QString& text) { return Coded(text).replace(u'+', u' '); }
  void Line(const QString& head, const QString& value) {
    out_ += head;
    out_ += u':';
    out_ += value;
    out_ += u"\r\n";
  }
  void Entry(const EntryData& e);

  VCardCoder& coder_;
  const bool vSeries_;
  const bool autoReply_;
  QString out_;
};

void Writer::Entry(const EntryData& e) {
  int16_t group = 0;
  out_ += u"BEGIN:VCARD\r\nVERSION:2.1\r\n";
  for (int slot = 1; slot <= SlotCount; ++slot) {
    const QString& name = e(slot, PartName);
    if (name.isEmpty() || name == u"RENUMBER") continue;
    const QString& params = e(slot, PartParams);
    const QString& value = e(slot, PartValue);
    const QString head = params.isEmpty() ? name : name + u';' + params;

    if (name == u"SOUND") {
      Line(head, CodedText(value));
    } else if (name == u"X-JPGSH-PICT-FILE") {
      const qsizetype p = FirstSemicolon(value);
      Line(head, OneLine(QStringView(value).left(p) == u"ON" ? value + kSuffix : value));
    } else if (name == u"X-JPGSH-RING-FILE") {
      const qsizetype p = FirstSemicolon(value);
      const bool music = QStringView(value).left(p) == u"ON" && QStringView(value).mid(p + 1, 1) == u"1";
      const bool suffixed = music && !value.contains(u".mmf.NON") && !value.contains(u".mmf.HUF");
      Line(head, OneLine(suffixed ? value + kSuffix : value));
    } else if (name == u"X-JPGSH-MRING-FILE") {
      const qsizetype p = FirstSemicolon(value);
      const bool music = QStringView(value).left(p) == u"ON" && QStringView(value).mid(p + 1, 1) == u"1";
      if (!music) {
        Line(head, OneLine(value));
        continue;
      }
      QStringList fields = value.split(u';');
      if (fields.size() < 3) {
        throw RuntimeError(ErrSubscript, u"A mail tone setting without its file name: "_qs + value);
      }
      if (!fields[2].contains(u".mmf.NON") && !fields[2].contains(u".mmf.HUF")) fields[2] += kSuffix;
      Line(head, OneLine(fields.join(u';')));
    } else if (name == u"X-JPGSH-PERSONAL" || name == u"NOTE") {
      const QString cut = StrCutByte(vSeries_ ? value : OneLine(value), 60);
      if (vSeries_) {
        Line(kNoteHead, CodedText(cut));
      } else {
        Line(u"X-JPGSH-PERSONAL"_qs, cut);
      }
    } else if (name == u"X-JPGSH-AAMAIL" || name == u"X-JPGSH-IND-AAMAIL" || name == u"X-JPGSH-SKY-AAMAIL") {
      if (autoReply_) Line(QString(head).replace(u"X-JPGSH"_qs, u"X-VFGSH"_qs), OneLine(value));
    } else if (name == u"X-GNO") {
      group = GroupNumberOf(value);
      Line(head, OneLine(value));
    } else if (name == u"X-GN") {
      if (group == 0) {
        Line(head, QString());
      } else {
        if (group < 0 || group > 9) {
          throw RuntimeError(ErrSubscript, u"A group number outside 0 to 9: "_qs + QString::number(group));
        }
        Line(head, Coded(GroupName(group)));
      }
    } else {
      Line(head, OneLine(value));
    }
  }
  out_ += u"END:VCARD\r\n";
}

QString Writer::Build() {
  out_.reserve(64 * 1024);
  for (int n = 0; n <= 9; ++n) {
    out_ += u"X-GNO:";
    out_ += QChar(u'0' + n);
    out_ += u"=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:";
    out_ += Coded(GroupName(n));
    out_ += u"=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:\r\n";
  }
  for (int e = 1; e <= MaxCards; ++e) {
    if (!CardData.HasName(e)) break;
    Entry(CardData.Entry(e));
  }
  return out_;
}

}  // namespace

QByteArray VCardFileBytes(const QString& modelCode, VCardCoder& coder) {
  return cp932::FromQString(Writer(modelCode, coder).Build());
}

void WriteVCardFile(const QString& path, const QString& modelCode, VCardCoder& coder) {
  ReplaceFileSafely(path, VCardFileBytes(modelCode, coder));
}

QString StrCutByte(const QString& text, int limit) {
  const QByteArray bytes = cp932::FromQString(text);
  if (bytes.size() <= limit) return text;
  if (limit <= 0) return {};
  // Walk the characters from the start: a byte value alone cannot tell a
  // lead byte from a trail byte.
  qsizetype i = 0;
  qsizetype lastStart = 0;
  while (i < limit) {
    lastStart = i;
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool pair = cp932::IsLeadByte(b) && i + 1 < bytes.size() &&
                      cp932::IsTrailByte(static_cast<unsigned char>(bytes[i + 1]));
    i += pair ? 2 : 1;
  }
  if (i > limit) {
    // The last character starts at the last byte kept and would be cut in half.
    return cp932::ToQString(QByteArrayView(bytes.constData(), lastStart)) + u' ';
  }
  return cp932::ToQString(QByteArrayView(bytes.constData(), limit));
}
