/*
 * Fills the preset name tables for the current model and answers questions about model codes.
 * SetModelTable checks ModelCode and then runs one setter per table; each setter blanks its whole
 * table first, so rows the new model does not name end up empty instead of keeping the previous
 * model's names. Several setters test for some codes and treat the rest as one group, so they
 * count on SetModelTable having refused unknown codes.
 */
#include "models.h"

#include <initializer_list>

#include "store.h"

namespace {

// Writes `names` into rows first, first + 1, ... of a table.
template <typename Table>
void SetRows(Table& table, int first, std::initializer_list<const char16_t*> names) {
  int row = first;
  for (const char16_t* name : names) table[row++] = QString::fromUtf16(name);
}

// Rows first .. first + count - 1 named by a stem and a running number from 1.
template <typename Table>
void SetNumberedRows(Table& table, int first, int count, const QString& stem, bool fullWidthDigits) {
  // The number starts at 1 whatever the first row is: first 5 and count 15 name rows 5 to 19 with
  // 1 to 15.
  for (int k = 1; k <= count; ++k) {
    QString number = QString::number(k);
    if (fullWidthDigits) {
      // Both digit sets run in code order, so each digit moves by the same distance; a two-digit
      // number such as 12 is converted digit by digit.
      for (QChar& c : number) c = QChar(c.unicode() - u'0' + u'０');
    }
    table[first + k - 1] = stem + number;
  }
}

// The presets the handsets number but whose titles the phonebook files never
// carry: the melodies, voices and animation tones at the end of the ring list.
// They are shown as the handset's melody slots, counted from 1, in the digit
// style of that model's own effect names.
void SetMelodyRows(int first, bool vSeries) {
  // The melodies take every row from `first` to the table's last one, both included. `first` must
  // therefore be the row right after the last effect name: a smaller value would overwrite
  // effects, a larger one would leave blank rows.
  const int count = RingName.Upper - first + 1;
  if (vSeries)
    SetNumberedRows(RingName, first, count, QStringLiteral(u"ﾒﾛﾃﾞｨ "), true);
  else
    SetNumberedRows(RingName, first, count, QStringLiteral(u"ﾒﾛﾃﾞｨ"), false);
}

// The character graphic that heads the sub-display graphic list.
const char16_t* const kCharacterGraphic = u"ｷｬﾗｸﾀｰ";

// Rows 0 to 4 are the same for every model; the effect names start at row 5 and the melodies
// follow them. Adding or removing an effect name means moving the start row passed to
// SetMelodyRows as well: thirteen names from row 5 end at row 17, so the melodies begin at 18.
void SetRingNames(QStringView code) {
  RingName.Fill({});
  SetNumberedRows(RingName, 0, 5, QStringLiteral(u"ﾊﾟﾀｰﾝ"), false);
  if (code == u"SH51") {
    SetNumberedRows(RingName, 5, 15, QStringLiteral(u"効果音"), false);
    SetMelodyRows(20, false);
  } else if (code == u"SH52") {
    SetRows(RingName, 5,
            {u"ﾒｰﾙ", u"ｳｪﾌﾞ", u"ｽﾃｰｼｮﾝ", u"黒電話", u"出囃子", u"ｵｰﾌﾟﾆﾝｸﾞ1", u"ｵｰﾌﾟﾆﾝｸﾞ2", u"ｴﾝﾃﾞｨﾝｸﾞ1",
             u"ｴﾝﾃﾞｨﾝｸﾞ2", u"ｱﾗｰﾄ", u"ﾌﾞｰ", u"ｲｪｲ", u"受信"});
    SetMelodyRows(18, false);
  } else if (code == u"SH53") {
    SetRows(RingName, 5,
            {u"ﾒｰﾙ", u"ｳｪﾌﾞ", u"ｽﾃｰｼｮﾝ", u"黒電話", u"ｱﾆﾒ付き着信", u"ｵｰﾌﾟﾆﾝｸﾞ1", u"ｵｰﾌﾟﾆﾝｸﾞ2",
             u"ｴﾝﾃﾞｨﾝｸﾞ1", u"ｴﾝﾃﾞｨﾝｸﾞ2", u"ｴﾗｰ音", u"ｱﾆﾒ付きﾒｰﾙ1", u"ｱﾆﾒ付きﾒｰﾙ2", u"ｱﾆﾒ付きﾒｰﾙ3"});
    SetMelodyRows(18, false);
  } else if (code == u"601SH") {
    SetRows(RingName, 5,
            {u"効果音 ﾒｰﾙ", u"効果音 ｳｪﾌﾞ", u"効果音 ｽﾃｰｼｮﾝ", u"効果音 黒電話", u"効果音 ｱﾆﾒ付き着信",
             u"効果音 ｵｰﾌﾟﾆﾝｸﾞ１", u"効果音 ｵｰﾌﾟﾆﾝｸﾞ２", u"効果音 ｴﾝﾃﾞｨﾝｸﾞ１", u"効果音 ｴﾝﾃﾞｨﾝｸﾞ２",
             u"効果音 ｴﾗｰ音", u"効果音 ｱﾆﾒ付きﾒｰﾙ１", u"効果音 ｱﾆﾒ付きﾒｰﾙ２", u"効果音 ｱﾆﾒ付きﾒｰﾙ３"});
    SetMelodyRows(18, true);
  } else {
    // 602SH, 603SH and 604SH share rows 5 to 15.
    SetRows(RingName, 5,
            {u"効果音 ﾒｰﾙ", u"効果音 ｳｪﾌﾞ", u"効果音 ｽﾃｰｼｮﾝ", u"効果音 ﾚﾎﾟｰﾄ", u"効果音 ｵｰﾌﾟﾆﾝｸﾞ１",
             u"効果音 ｵｰﾌﾟﾆﾝｸﾞ２", u"効果音 ｴﾝﾃﾞｨﾝｸﾞ１", u"効果音 ｴﾝﾃﾞｨﾝｸﾞ２", u"効果音 ｴﾗｰ音",
             u"効果音 ｱﾆﾒ付き着信", u"効果音 ｱﾆﾒ付きﾒｰﾙ"});
    if (code == u"602SH") {
      SetMelodyRows(16, true);
    } else if (code == u"603SH") {
      SetRows(RingName, 16, {u"効果音 黒電話", u"効果音 ﾎﾞｲｽｺｰﾙ", u"効果音 ﾎﾞｲｽｺｰﾙ１", u"効果音 ﾎﾞｲｽｺｰﾙ２"});
      SetMelodyRows(20, true);
    } else {
      // Only 604SH gets here, as the other codes are handled above. Its four names fill rows 16 to
      // 19, as for 603SH, so the melodies start at 20 in both.
      SetRows(RingName, 16, {u"効果音 黒電話", u"効果音 電話です", u"効果音 ﾎﾞｲｽﾒｰﾙ１", u"効果音 ﾎﾞｲｽﾒｰﾙ２"});
      SetMelodyRows(20, true);
    }
  }
}

void SetVibNames(QStringView code) {
  VibName.Fill({});
  if (code == u"601SH")
    SetNumberedRows(VibName, 0, 5, QStringLiteral(u"ﾊﾟﾀｰﾝ"), false);
  else
    SetNumberedRows(VibName, 0, 5, QStringLiteral(u"ﾊﾞｲﾌﾞ"), false);
}

void SetLampPatterns(QStringView code) {
  LampPattern.Fill({});
  // Returning after the fill leaves SH51 with an empty table, not with the names of the model
  // chosen before.
  if (code == u"SH51") return;
  SetNumberedRows(LampPattern, 0, 5, QStringLiteral(u"ﾊﾟﾀｰﾝ"), false);
  if (code == u"602SH" || code == u"603SH" || code == u"604SH") LampPattern[5] = QStringLiteral(u"SMAF連動");
}

void SetLampColors(QStringView code) {
  LampColor.Fill({});
  if (code == u"SH51") return;
  if (code == u"SH52") {
    SetRows(LampColor, 0, {u"ﾁｪﾘｰ", u"ﾚﾓﾝ", u"ﾏｽｶｯﾄ", u"ﾌﾞﾙｰﾍﾞﾘｰ", u"ｸﾞﾚｰﾌﾟ"});
    return;
  }
  // The row numbers differ from those of SH52: ﾁｪﾘｰ is row 0 there and row 1 here, so the same
  // number names another colour after a change of model.
  SetRows(LampColor, 0, {u"ﾗｲﾁﾌﾙｰﾂ", u"ﾁｪﾘｰ", u"ﾚﾓﾝ", u"ﾏｽｶｯﾄ", u"ﾌﾞﾙｰﾍﾞﾘｰ", u"ｸﾞﾚｰﾌﾟ", u"ﾍﾟﾊﾟｰﾐﾝﾄ", u"ﾄﾛﾋﾟｶﾙ"});
}

void SetSubColors(QStringView code) {
  SubColor.Fill({});
  // SH51 and 602SH to 604SH keep an empty table; these are the models for which ModelHasOption
  // denies the sub-display settings.
  if (code == u"SH52" || code == u"SH53" || code == u"601SH") {
    SetRows(SubColor, 0,
            {u"ﾎﾜｲﾄ", u"ﾚｯﾄﾞ", u"ｵﾚﾝｼﾞ", u"ｲｴﾛｰ", u"ｸﾞﾘｰﾝ", u"ﾌﾞﾙｰ", u"ｲﾝﾃﾞｨｺﾞ", u"ﾊﾟｰﾌﾟﾙ", u"ﾋﾟﾝｸ", u"ﾗｲﾄﾌﾞﾙｰ"});
  }
}

void SetSubGraphics(QStringView code) {
  SubGraphic.Fill({});
  if (code == u"SH52") {
    // SH52 has ten graphics and the other two models nine. Apart from the shared row 0, the same
    // row carries a different name in the two lists.
    SetRows(SubGraphic, 0,
            {kCharacterGraphic, u"ｽｳｨｰﾄﾊｰﾄ", u"ﾌﾚﾝﾄﾞ", u"ｳｰﾏﾝ", u"ﾏﾝ", u"ﾌｧﾐﾘｰ", u"ﾋﾞｼﾞﾈｽ", u"ｽｸｰﾙ", u"ｼｮｯﾌﾟ",
             u"NG"});
  } else if (code == u"SH53" || code == u"601SH") {
    SetRows(SubGraphic, 0,
            {kCharacterGraphic, u"恋人", u"女友達", u"男友達", u"ｻｰｸﾙ仲間", u"飲み仲間", u"家族", u"仕事場", u"学校"});
  }
}

// Does not depend on the model: row 0 stands for no folder and rows 1 to 9 carry their own number,
// even for models without a sent-mail folder.
void SetMailFolders() {
  MailFolder.Fill({});
  MailFolder[0] = QStringLiteral(u"未設定");
  SetNumberedRows(MailFolder, 1, 9, QStringLiteral(u"ﾌｫﾙﾀﾞ"), false);
}

}  // namespace

bool IsModelCode(QStringView code) {
  for (const char16_t* c : ModelCodes)
    if (code == QStringView(c)) return true;
  return false;
}

std::optional<CsvLayout> CsvLayoutOf(QStringView code) {
  if (code == u"SH51") return CsvLayout::SH51;
  if (code == u"SH52" || code == u"SH53") return CsvLayout::SH52;
  if (IsVSeriesModel(code)) return CsvLayout::V601;
  return std::nullopt;
}

bool IsVSeriesModel(QStringView code) {
  return code == u"601SH" || code == u"602SH" || code == u"603SH" || code == u"604SH";
}

bool HasAutoReply(QStringView code) { return code == u"603SH" || code == u"604SH"; }

QString ModelDisplayName(QStringView code) {
  if (!IsModelCode(code)) return {};
  return (code.startsWith(u"SH") ? QStringLiteral("J-") : QStringLiteral("V")) + code.toString();
}

QString ModelStatusText(QStringView code) {
  if (!IsModelCode(code)) return {};
  return QStringLiteral(u"機種：") + ModelDisplayName(code);
}

void SetModelTable() {
  // The setters get views into this copy, which outlives all their calls.
  const QString code = ModelCode;
  // Has to come before the first setter, since each one starts by blanking its table.
  if (!IsModelCode(code)) return;
  SetRingNames(code);
  SetVibNames(code);
  SetLampPatterns(code);
  SetLampColors(code);
  SetSubColors(code);
  SetSubGraphics(code);
  SetMailFolders();
}
