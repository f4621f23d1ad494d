/*
 * Checks that setting a model code and loading its tables gives exactly that model's preset names,
 * and that the queries on a code agree with its model family. The expected names are written out
 * here by model, padded with empty rows to the size of each table and compared row by row. The
 * code and the tables are global, so what one model leaves behind could show up in the next; the
 * tests therefore switch between models on purpose. Calling the loader after each change of the
 * code is essential, as assigning the code alone fills nothing.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "models.h"
#include "store.h"

using namespace Qt::StringLiterals;

namespace {

// The reset before each test also gives the empty tables that the test with unknown codes starts
// from.
class ModelsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }
};

// "*" marks a titled row: a preset whose name the phonebook chooses; it must be
// there and must not be empty.
const QString kTitled = QStringLiteral("*");

// Both ends are included: 1 to 5 gives five names.
QStringList Numbered(const QString& stem, int from, int to) {
  QStringList out;
  for (int k = from; k <= to; ++k) out << stem + QString::number(k);
  return out;
}

QStringList Titled(int n) {
  QStringList out;
  for (int k = 0; k < n; ++k) out << kTitled;
  return out;
}

// Works on its own copy and only ever adds rows. A list that is already too long keeps its length
// and then fails the size check.
QStringList Padded(QStringList rows, int size) {
  while (rows.size() < size) rows << QString();
  return rows;
}

// Takes the bounds from the table type itself, so tables of different sizes can share it. The list
// starts at index 0, whatever the lower bound is.
template <typename Table>
QStringList Rows(const Table& t) {
  QStringList out;
  for (int i = Table::Lower; i <= Table::Upper; ++i) out << t[i];
  return out;
}

void ExpectTable(const char* name, const QStringList& got, const QStringList& want) {
  // A wrong size leaves this function before any row is read by index, while the caller goes on to
  // the next table.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (int i = 0; i < want.size(); ++i) {
    // A titled row passes with any text but an empty one. An empty expected row, such as one added
    // by padding, demands an empty row in the table.
    if (want[i] == kTitled)
      EXPECT_FALSE(got[i].isEmpty()) << name << " row " << i << " is a titled row";
    else
      EXPECT_EQ(got[i], want[i]) << name << " row " << i;
  }
}

// An empty list means that the model has no such presets, so after padding the whole table must be
// empty.
struct ModelTables {
  const char16_t* code;
  QStringList ring, vib, lampPattern, lampColor, subColor, subGraphic;
};

// The seven models' preset names, written out from the handset tables.
std::vector<ModelTables> Expected() {
  const QStringList patterns = Numbered(u"ﾊﾟﾀｰﾝ"_s, 1, 5);
  const QStringList vibs = Numbered(u"ﾊﾞｲﾌﾞ"_s, 1, 5);
  const QStringList sh52Effects = {u"ﾒｰﾙ"_s,        u"ｳｪﾌﾞ"_s,      u"ｽﾃｰｼｮﾝ"_s,     u"黒電話"_s,
                                   u"出囃子"_s,      u"ｵｰﾌﾟﾆﾝｸﾞ1"_s, u"ｵｰﾌﾟﾆﾝｸﾞ2"_s, u"ｴﾝﾃﾞｨﾝｸﾞ1"_s,
                                   u"ｴﾝﾃﾞｨﾝｸﾞ2"_s, u"ｱﾗｰﾄ"_s,      u"ﾌﾞｰ"_s,        u"ｲｪｲ"_s,
                                   u"受信"_s};
  const QStringList sh53Effects = {u"ﾒｰﾙ"_s,          u"ｳｪﾌﾞ"_s,        u"ｽﾃｰｼｮﾝ"_s,      u"黒電話"_s,
                                   u"ｱﾆﾒ付き着信"_s,  u"ｵｰﾌﾟﾆﾝｸﾞ1"_s,   u"ｵｰﾌﾟﾆﾝｸﾞ2"_s,   u"ｴﾝﾃﾞｨﾝｸﾞ1"_s,
                                   u"ｴﾝﾃﾞｨﾝｸﾞ2"_s,   u"ｴﾗｰ音"_s,       u"ｱﾆﾒ付きﾒｰﾙ1"_s, u"ｱﾆﾒ付きﾒｰﾙ2"_s,
                                   u"ｱﾆﾒ付きﾒｰﾙ3"_s};
  // The digits in these names are full-width, unlike those in the SH53 names, and a comparison
  // would tell them apart.
  const QStringList v601Effects = {
      u"効果音 ﾒｰﾙ"_s,          u"効果音 ｳｪﾌﾞ"_s,          u"効果音 ｽﾃｰｼｮﾝ"_s,       u"効果音 黒電話"_s,
      u"効果音 ｱﾆﾒ付き着信"_s,  u"効果音 ｵｰﾌﾟﾆﾝｸﾞ１"_s,   u"効果音 ｵｰﾌﾟﾆﾝｸﾞ２"_s,   u"効果音 ｴﾝﾃﾞｨﾝｸﾞ１"_s,
      u"効果音 ｴﾝﾃﾞｨﾝｸﾞ２"_s,  u"効果音 ｴﾗｰ音"_s,         u"効果音 ｱﾆﾒ付きﾒｰﾙ１"_s, u"効果音 ｱﾆﾒ付きﾒｰﾙ２"_s,
      u"効果音 ｱﾆﾒ付きﾒｰﾙ３"_s};
  const QStringList v602Effects = {
      u"効果音 ﾒｰﾙ"_s,         u"効果音 ｳｪﾌﾞ"_s,         u"効果音 ｽﾃｰｼｮﾝ"_s,      u"効果音 ﾚﾎﾟｰﾄ"_s,
      u"効果音 ｵｰﾌﾟﾆﾝｸﾞ１"_s,  u"効果音 ｵｰﾌﾟﾆﾝｸﾞ２"_s,  u"効果音 ｴﾝﾃﾞｨﾝｸﾞ１"_s, u"効果音 ｴﾝﾃﾞｨﾝｸﾞ２"_s,
      u"効果音 ｴﾗｰ音"_s,       u"効果音 ｱﾆﾒ付き着信"_s,  u"効果音 ｱﾆﾒ付きﾒｰﾙ"_s};
  // Eight colours for a table of nine rows, so the last row is expected to be empty.
  const QStringList colors8 = {u"ﾗｲﾁﾌﾙｰﾂ"_s, u"ﾁｪﾘｰ"_s,   u"ﾚﾓﾝ"_s,     u"ﾏｽｶｯﾄ"_s,
                               u"ﾌﾞﾙｰﾍﾞﾘｰ"_s, u"ｸﾞﾚｰﾌﾟ"_s, u"ﾍﾟﾊﾟｰﾐﾝﾄ"_s, u"ﾄﾛﾋﾟｶﾙ"_s};
  const QStringList subColors = {u"ﾎﾜｲﾄ"_s, u"ﾚｯﾄﾞ"_s,     u"ｵﾚﾝｼﾞ"_s,   u"ｲｴﾛｰ"_s, u"ｸﾞﾘｰﾝ"_s,
                                 u"ﾌﾞﾙｰ"_s, u"ｲﾝﾃﾞｨｺﾞ"_s, u"ﾊﾟｰﾌﾟﾙ"_s, u"ﾋﾟﾝｸ"_s, u"ﾗｲﾄﾌﾞﾙｰ"_s};
  const QStringList sh53Graphics = {kTitled,         u"恋人"_s,     u"女友達"_s, u"男友達"_s, u"ｻｰｸﾙ仲間"_s,
                                    u"飲み仲間"_s, u"家族"_s,     u"仕事場"_s, u"学校"_s};
  const QStringList none;

  // The ring names come to 30 rows for each model, the size of the table: 5 + 15 + 10 for SH51, 5
  // + 13 + 12 for SH52, 5 + 11 + 14 for 602SH and 5 + 11 + 4 + 10 for 603SH. A change to one part
  // must keep the sum. 601SH has the pattern names in its vibration table too, where the others
  // have their own.
  return {
      {u"SH51", patterns + Numbered(u"効果音"_s, 1, 15) + Titled(10), vibs, none, none, none, none},
      {u"SH52", patterns + sh52Effects + Titled(12), vibs, patterns,
       {u"ﾁｪﾘｰ"_s, u"ﾚﾓﾝ"_s, u"ﾏｽｶｯﾄ"_s, u"ﾌﾞﾙｰﾍﾞﾘｰ"_s, u"ｸﾞﾚｰﾌﾟ"_s}, subColors,
       QStringList{kTitled, u"ｽｳｨｰﾄﾊｰﾄ"_s, u"ﾌﾚﾝﾄﾞ"_s, u"ｳｰﾏﾝ"_s, u"ﾏﾝ"_s, u"ﾌｧﾐﾘｰ"_s, u"ﾋﾞｼﾞﾈｽ"_s,
                   u"ｽｸｰﾙ"_s, u"ｼｮｯﾌﾟ"_s, u"NG"_s}},
      {u"SH53", patterns + sh53Effects + Titled(12), vibs, patterns, colors8, subColors, sh53Graphics},
      {u"601SH", patterns + v601Effects + Titled(12), patterns, patterns, colors8, subColors, sh53Graphics},
      {u"602SH", patterns + v602Effects + Titled(14), vibs, patterns + QStringList{u"SMAF連動"_s}, colors8, none,
       none},
      {u"603SH",
       patterns + v602Effects +
           QStringList{u"効果音 黒電話"_s, u"効果音 ﾎﾞｲｽｺｰﾙ"_s, u"効果音 ﾎﾞｲｽｺｰﾙ１"_s, u"効果音 ﾎﾞｲｽｺｰﾙ２"_s} +
           Titled(10),
       vibs, patterns + QStringList{u"SMAF連動"_s}, colors8, none, none},
      {u"604SH",
       patterns + v602Effects +
           QStringList{u"効果音 黒電話"_s, u"効果音 電話です"_s, u"効果音 ﾎﾞｲｽﾒｰﾙ１"_s, u"効果音 ﾎﾞｲｽﾒｰﾙ２"_s} +
           Titled(10),
       vibs, patterns + QStringList{u"SMAF連動"_s}, colors8, none, none},
  };
}

// These ten folder names are expected for every model; the eleventh row stays empty.
const QStringList kMailFolders = {u"未設定"_s, u"ﾌｫﾙﾀﾞ1"_s, u"ﾌｫﾙﾀﾞ2"_s, u"ﾌｫﾙﾀﾞ3"_s, u"ﾌｫﾙﾀﾞ4"_s,
                                  u"ﾌｫﾙﾀﾞ5"_s, u"ﾌｫﾙﾀﾞ6"_s, u"ﾌｫﾙﾀﾞ7"_s, u"ﾌｫﾙﾀﾞ8"_s, u"ﾌｫﾙﾀﾞ9"_s};

void ExpectModel(const ModelTables& m) {
  // Adds the model code to each failure message, since the table names are the same for all
  // models.
  SCOPED_TRACE(QString::fromUtf16(m.code).toStdString());
  // The numbers are the full table sizes, so rows beyond a model's last name are checked to be
  // empty too.
  ExpectTable("RingName", Rows(RingName), Padded(m.ring, 30));
  ExpectTable("VibName", Rows(VibName), Padded(m.vib, 6));
  ExpectTable("LampPattern", Rows(LampPattern), Padded(m.lampPattern, 7));
  ExpectTable("LampColor", Rows(LampColor), Padded(m.lampColor, 9));
  ExpectTable("SubColor", Rows(SubColor), Padded(m.subColor, 11));
  ExpectTable("SubGraphic", Rows(SubGraphic), Padded(m.subGraphic, 11));
  ExpectTable("MailFolder", Rows(MailFolder), Padded(kMailFolders, 11));
}

// Every model's tables, reached from every other model: nothing of the model
// before survives, and the titled rows are named.
TEST_F(ModelsTest, EveryModelFromEveryOtherHasExactlyItsOwnNames) {
  const auto expected = Expected();
  // Seven models give 49 pairs, among them each model followed by itself. A row that the loader
  // failed to overwrite would show when a shorter list follows a longer one.
  for (const ModelTables& from : expected) {
    for (const ModelTables& to : expected) {
      ModelCode = QString::fromUtf16(from.code);
      SetModelTable();
      ModelCode = QString::fromUtf16(to.code);
      SetModelTable();
      ExpectModel(to);
      SetModelTable();  // a second call with the same code changes nothing
      ExpectModel(to);
    }
  }
}

// A user tells the ring presets apart by their names, so no two rows of one
// model's ring list are alike.
TEST_F(ModelsTest, RingNamesOfOneModelAreDistinct) {
  for (const char16_t* code : ModelCodes) {
    ModelCode = QString::fromUtf16(code);
    SetModelTable();
    const QStringList rows = Rows(RingName);
    // The set drops repeated names, so its size equals the number of rows only when no name occurs
    // twice.
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size()) << ModelCode.toStdString();
  }
}

TEST_F(ModelsTest, ModelChangesNamedInTheHandsetTables) {
  ModelCode = u"SH53"_s;
  SetModelTable();
  ModelCode = u"SH52"_s;
  SetModelTable();
  // SH53 has eight lamp colours and SH52 five, so rows 5 to 7 must have been emptied by the
  // change.
  EXPECT_TRUE(LampColor[5].isEmpty() && LampColor[6].isEmpty() && LampColor[7].isEmpty());
  EXPECT_EQ(SubGraphic[9], u"NG"_s);
  // Five patterns fill rows 0 to 4, so row 9 is the fifth effect. Under SH53 that row has a
  // different name.
  EXPECT_EQ(RingName[9], u"出囃子"_s);

  ModelCode = u"SH53"_s;
  SetModelTable();
  ModelCode = u"602SH"_s;
  SetModelTable();
  for (int i = 0; i <= 10; ++i) EXPECT_TRUE(SubColor[i].isEmpty() && SubGraphic[i].isEmpty()) << i;
  // Row 5 follows the five patterns and is filled for 602SH but not for SH53, so going back must
  // empty it again.
  EXPECT_EQ(LampPattern[5], u"SMAF連動"_s);
  ModelCode = u"SH53"_s;
  SetModelTable();
  EXPECT_TRUE(LampPattern[5].isEmpty());
}

TEST_F(ModelsTest, AnythingButAModelCodeLeavesTheTablesAlone) {
  // Before the first call with a code, every table is empty.
  for (const QString& code : {u""_s, u"sh53"_s, u"J-SH53"_s, u"V601SH"_s, u"401SH"_s, u"SH53 "_s}) {
    // The code must match exactly: small letters, a maker's prefix or a trailing blank make it
    // unknown.
    ModelCode = code;
    SetModelTable();
    for (const QStringList& t : {Rows(RingName), Rows(VibName), Rows(LampPattern), Rows(LampColor), Rows(SubColor),
                                 Rows(SubGraphic), Rows(MailFolder)})
      for (const QString& s : t) EXPECT_TRUE(s.isEmpty()) << code.toStdString();
  }
  ModelCode = u"604SH"_s;
  SetModelTable();
  // With a model loaded, an unknown code must keep the names already there and not clear them.
  const QStringList before = Rows(RingName) + Rows(LampPattern) + Rows(MailFolder);
  for (const QString& code : {u""_s, u"sh53"_s, u"401SH"_s}) {
    ModelCode = code;
    SetModelTable();
    EXPECT_EQ(Rows(RingName) + Rows(LampPattern) + Rows(MailFolder), before) << code.toStdString();
  }
}

TEST_F(ModelsTest, FamilyQueries) {
  struct Row {
    const char16_t* code;
    // Holds no value for a text that is not a model code, which also gives the expected answer for
    // the model check.
    std::optional<CsvLayout> layout;
    bool vSeries, autoReply;
    const char16_t* display;
    const char16_t* status;
  };
  // SH53 shares the layout of SH52, and the four models from 601SH on share one as well. Automatic
  // reply starts only with 603SH, so the V series alone does not imply it. The name shown, such as
  // V601SH, is not itself accepted as a code.
  const Row rows[] = {
      {u"SH51", CsvLayout::SH51, false, false, u"J-SH51", u"機種：J-SH51"},
      {u"SH52", CsvLayout::SH52, false, false, u"J-SH52", u"機種：J-SH52"},
      {u"SH53", CsvLayout::SH52, false, false, u"J-SH53", u"機種：J-SH53"},
      {u"601SH", CsvLayout::V601, true, false, u"V601SH", u"機種：V601SH"},
      {u"602SH", CsvLayout::V601, true, false, u"V602SH", u"機種：V602SH"},
      {u"603SH", CsvLayout::V601, true, true, u"V603SH", u"機種：V603SH"},
      {u"604SH", CsvLayout::V601, true, true, u"V604SH", u"機種：V604SH"},
      {u"sh51", std::nullopt, false, false, u"", u""},
      {u"", std::nullopt, false, false, u"", u""},
      {u"V601SH", std::nullopt, false, false, u"", u""},
  };
  for (const Row& r : rows) {
    const QString code = QString::fromUtf16(r.code);
    SCOPED_TRACE(code.toStdString());
    EXPECT_EQ(IsModelCode(code), r.layout.has_value());
    EXPECT_EQ(CsvLayoutOf(code), r.layout);
    EXPECT_EQ(IsVSeriesModel(code), r.vSeries);
    EXPECT_EQ(HasAutoReply(code), r.autoReply);
    EXPECT_EQ(ModelDisplayName(code), QString::fromUtf16(r.display));
    EXPECT_EQ(ModelStatusText(code), QString::fromUtf16(r.status));
  }
}

}  // namespace
