#include "csvexport.h"

#include <QStringList>
#include <cmath>
#include <vector>

#include "codepage_qt.h"
#include "models.h"
#include "numbertext.h"
#include "numeric.h"
#include "runtime_error.h"
#include "safefile.h"
#include "store.h"

namespace {

enum class Rule {
  Plain,         // the value as stored, in both styles
  GroupName,     // GroupName of the group number, in both styles
  Personal,      // the value in double quotes, in both styles
  Picture,
  Folder,
  Secret,
  CallTone,
  MailTone,
  Vibration,
  Lamp,
  SubColorName,
  SubGraphicName,
};

struct Column {
  const char16_t* header;
  int slot;
  Rule rule;
  // In the edited style, whether the column belongs to the call group or the
  // mail group, which the tone's switch empties as a whole.
  enum Group { None, Call, Mail } group = None;
};

std::vector<Column> LayoutColumns(CsvLayout layout) {
  const bool v = layout == CsvLayout::V601;
  std::vector<Column> cols = {
      {u"ﾒﾓﾘNo.", SlotMemoryNo, Rule::Plain},
      {u"ｸﾞﾙｰﾌﾟNo.", SlotGroupNo, Rule::Plain},
      {u"ｸﾞﾙｰﾌﾟ名", SlotGroupNo, Rule::GroupName},
      {u"名前", SlotName, Rule::Plain},
      {u"カナ（半角）", SlotKana, Rule::Plain},
      {u"電話番号１", SlotTel1, Rule::Plain},
      {u"電話番号２", SlotTel2, Rule::Plain},
      {u"電話番号３", SlotTel3, Rule::Plain},
      {u"ﾒｰﾙｱﾄﾞﾚｽ１", SlotMail1, Rule::Plain},
      {u"ﾒｰﾙｱﾄﾞﾚｽ２", SlotMail2, Rule::Plain},
      {u"ﾒｰﾙｱﾄﾞﾚｽ３", SlotMail3, Rule::Plain},
      {u"ﾋﾟｸﾁｬｰｺｰﾙ", SlotPictFile, Rule::Picture},
      {v ? u"受信ﾒｰﾙﾌｫﾙﾀﾞ" : u"ﾒｰﾙﾌｫﾙﾀﾞ", SlotMailFolder, Rule::Folder},
  };
  if (v) cols.push_back({u"送信ﾒｰﾙﾌｫﾙﾀﾞ", SlotSentFolder, Rule::Folder});
  cols.push_back({u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ", SlotPersonal, Rule::Personal});
  cols.push_back({u"ｼｰｸﾚｯﾄ", SlotClass, Rule::Secret});
  cols.push_back({u"着信ﾊﾟﾀｰﾝ", SlotRingFile, Rule::CallTone, Column::Call});
  cols.push_back({u"ﾊﾞｲﾌﾞ設定", SlotVibNo, Rule::Vibration, Column::Call});
  if (layout != CsvLayout::SH51) {
    cols.push_back({u"ﾗﾝﾌﾟ設定", SlotLampNo, Rule::Lamp, Column::Call});
    cols.push_back({u"ｻﾌﾞ･ｶﾗｰ", SlotSubColor, Rule::SubColorName, Column::Call});
    cols.push_back({u"ｻﾌﾞ･ｸﾞﾗﾌｨｯｸ", SlotSubGraphic, Rule::SubGraphicName, Column::Call});
  }
  cols.push_back({u"ﾒｰﾙﾊﾟﾀｰﾝ", SlotMailRingFile, Rule::MailTone, Column::Mail});
  cols.push_back({u"ﾒｰﾙﾊﾞｲﾌﾞ", SlotMailVibNo, Rule::Vibration, Column::Mail});
  if (layout != CsvLayout::SH51) {
    cols.push_back({u"ﾒｰﾙﾗﾝﾌﾟ", SlotMailLampNo, Rule::Lamp, Column::Mail});
    cols.push_back({u"ﾒｰﾙｻﾌﾞ", SlotMailSubColor, Rule::SubColorName, Column::Mail});
  }
  return cols;
}

// The fields of a value, numbered from 1; a field the value does not have is
// the subscript error, as reading past the end of the split value was.
class Fields {
 public:
  explicit Fields(const QString& value) : parts_(value.split(u';')) {}
  const QString& operator[](int n) const {
    if (n < 1 || n > parts_.size()) throw RuntimeError(ErrSubscript);
    return parts_[n - 1];
  }

 private:
  QStringList parts_;
};

// The number of a text: its integer part (the largest whole number not above
// it); a text that is no number is the type mismatch error.
double NumberOf(const QString& text) { return std::floor(ToDouble(text)); }

// A table row by a number; outside the table's bounds is the subscript error.
template <typename Table>
const QString& Lookup(const Table& table, double number) {
  if (!(number >= Table::Lower && number <= Table::Upper)) throw RuntimeError(ErrSubscript);
  return table[static_cast<int>(number)];
}

class RowWriter {
 public:
  RowWriter(const QString& modelCode, CsvLayout layout, CsvStyle style)
      : layout_(layout), style_(style), countsColoursFromOne_(modelCode == u"SH52") {}

  QString Row(int entry, const std::vector<Column>& cols) const {
    const EntryData& e = CardData.Entry(entry);
    QStringList out;
    out.reserve(static_cast<qsizetype>(cols.size()));
    bool callOff = false;
    bool mailOff = false;
    for (const Column& c : cols) {
      const QString& value = e(c.slot, PartValue);
      if (style_ == CsvStyle::Edited) {
        // A tone switched off empties its whole group; the group's other
        // sources are then not read at all.
        if ((c.group == Column::Call && callOff) || (c.group == Column::Mail && mailOff)) {
          out << QString();
          continue;
        }
        if ((c.rule == Rule::CallTone || c.rule == Rule::MailTone) && !value.isEmpty() && Fields(value)[1] != u"ON") {
          (c.rule == Rule::CallTone ? callOff : mailOff) = true;
          out << QString();
          continue;
        }
      }
      out << Cell(c.rule, value);
    }
    return out.join(u',');
  }

 private:
  QString Cell(Rule rule, const QString& value) const {
    if (rule == Rule::Personal) return u'"' + value + u'"';
    if (rule == Rule::GroupName) {
      // An entry without a group number has no group to name.
      if (value.isEmpty()) return {};
      return Lookup(GroupName, NumberOf(value));
    }
    if (style_ == CsvStyle::Raw || rule == Rule::Plain) return value;
    if (value.isEmpty()) return {};
    const Fields f(value);
    switch (rule) {
      case Rule::Picture:
        return f[1] == u"ON" ? f[3] : QString();
      case Rule::Folder:
        return f[1] == u"ON" ? NumberToText(NumberOf(f[2])) : QString();
      case Rule::Secret:
        return value == u"PRIVATE" ? QStringLiteral("ON") : QString();
      case Rule::CallTone:
        return Tone(f);
      case Rule::MailTone: {
        const QString tone = Tone(f);
        return tone.isEmpty() ? tone : tone + u';' + f[4] + QStringLiteral(u"秒");
      }
      case Rule::Vibration:
        if (f[1] == u"ON") return Lookup(VibName, NumberOf(f[2]));
        if (f[1] == u"SMAF") return QStringLiteral(u"SMAF連動");
        return {};
      case Rule::Lamp:
        return Lamp(f);
      case Rule::SubColorName:
        return Lookup(SubColor, NumberOf(value));
      case Rule::SubGraphicName:
        return f[1] == u"ON" ? Lookup(SubGraphic, NumberOf(f[2])) : QString();
      default:
        return value;
    }
  }

  // A tone switched on, by its kind: a preset, or a file of the kind's folder.
  QString Tone(const Fields& f) const {
    const double kind = ToDouble(f[2]);
    const bool v = layout_ == CsvLayout::V601;
    if (kind == 0) return QStringLiteral(u"固 定;") + Lookup(RingName, NumberOf(f[3]));
    if (kind == 1) return (v ? QStringLiteral(u"ﾐｭｰｼﾞｯｸ;") : QStringLiteral(u"ﾌｫﾙﾀﾞ;")) + f[3];
    if (v && kind == 2) return QStringLiteral(u"ﾎﾞｲｽ;") + f[3];
    if (v && kind == 3) return QStringLiteral(u"ｵｰﾃﾞｨｵ;") + f[3];
    return {};
  }

  QString Lamp(const Fields& f) const {
    if (f[1] == u"ON1") {
      const double pattern = NumberOf(f[2]);
      const QString colour = LampColorName(NumberOf(f[3]));
      if (pattern == 5) return QStringLiteral(u"ﾓﾊﾞｲﾙ;SMAF連動;") + colour;
      return QStringLiteral(u"ﾓﾊﾞｲﾙ;") + Lookup(LampPattern, pattern) + u';' + colour;
    }
    if (f[1] == u"ON2") {
      const double pattern = NumberOf(f[2]);
      if (pattern == 5) return QStringLiteral(u"ｽﾓｰﾙ ;SMAF連動");
      return QStringLiteral(u"ｽﾓｰﾙ ;") + Lookup(LampPattern, pattern);
    }
    return {};
  }

  // The entry editor stores the SH52 lamp colours counted from 1 (the handset
  // has no colour 0), so there the name is that of the stored number less
  // one, and a stored 0 names no colour.
  QString LampColorName(double stored) const {
    if (!countsColoursFromOne_) return Lookup(LampColor, stored);
    if (stored == 0) return {};
    return Lookup(LampColor, stored - 1);
  }

  CsvLayout layout_;
  CsvStyle style_;
  bool countsColoursFromOne_;
};

}  // namespace

QByteArray CsvExportBytes(const QString& modelCode, CsvStyle style) {
  const auto layout = CsvLayoutOf(modelCode);
  if (!layout) throw RuntimeError(ErrInvalidCall, QStringLiteral("No CSV layout for the model ") + modelCode);
  const std::vector<Column> cols = LayoutColumns(*layout);
  const RowWriter writer(modelCode, *layout, style);

  QString text;
  QStringList header;
  for (const Column& c : cols) header << QString::fromUtf16(c.header);
  text += header.join(u',') + QStringLiteral("\r\n");
  for (int entry = 1; entry <= MaxCards && CardData.HasName(entry); ++entry)
    text += writer.Row(entry, cols) + QStringLiteral("\r\n");
  return cp932::FromQString(text);
}

void WriteCsvExport(const QString& path, const QString& modelCode, CsvStyle style) {
  ReplaceFileSafely(path, CsvExportBytes(modelCode, style));
}
