/*
 * Checks the phone book's CSV export, both as whole files and value by value. The tests put texts
 * into the shared CardData store through Set or SetEntry, choose a model with UseModel and run
 * CsvExportBytes. They then compare the result with a fixture file, with single columns, or with
 * the error number that Failure reports. Store and model settings outlive an export, so the test
 * class resets them around each test, and loops that change one value per case reset them again.
 * The last test goes through WriteCsvExport to see what a failed export leaves on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "codepage_qt.h"
#include "csvexport.h"
#include "models.h"
#include "runtime_error.h"
#include "store.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray Fixture(const QString& name) {
  const char* root = std::getenv("PELORIN_FIXTURES");
  // Without PELORIN_FIXTURES the path is relative, so the tests then have to run from the
  // directory that holds tests/fixtures.
  QFile f(QDir(QString::fromLocal8Bit(root ? root : "tests/fixtures")).filePath(u"csv-export/"_s + name));
  if (!f.open(QIODevice::ReadOnly)) {
    // ADD_FAILURE records the failure without leaving the function, so the caller still goes on to
    // compare with an empty array.
    ADD_FAILURE() << "missing fixture " << name.toStdString();
    return {};
  }
  return f.readAll();
}

// Stores a value under the slot's property name, as the reader and the editor do.
void Set(int entry, int slot, const QString& value) {
  // The result of FindSlot is used unchecked, so the slot must be one it knows.
  CardData(entry, slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
  CardData(entry, slot, PartValue) = value;
}

// The members are all QString and FillFixtureStore fills them by position. A member added or moved
// here shifts the later values into other slots without a compile error.
struct EntryValues {
  QString memoryNo, groupNo, name, kana, tel1, tel2, tel3, mail1, mail2, mail3, pict, mailFolder, sentFolder,
      personal, secret, ring, vib, lamp, subColor, subGraphic, mailRing, mailVib, mailLamp, mailSubColor;
};

void SetEntry(int entry, const EntryValues& v) {
  // The table points into v, so no text is copied before Set stores it. All 24 members are
  // written, empty ones too, so an empty value still gets its property name.
  const std::pair<int, const QString*> cells[] = {
      {SlotMemoryNo, &v.memoryNo},     {SlotGroupNo, &v.groupNo},       {SlotName, &v.name},
      {SlotKana, &v.kana},             {SlotTel1, &v.tel1},             {SlotTel2, &v.tel2},
      {SlotTel3, &v.tel3},             {SlotMail1, &v.mail1},           {SlotMail2, &v.mail2},
      {SlotMail3, &v.mail3},           {SlotPictFile, &v.pict},         {SlotMailFolder, &v.mailFolder},
      {SlotSentFolder, &v.sentFolder}, {SlotPersonal, &v.personal},     {SlotClass, &v.secret},
      {SlotRingFile, &v.ring},         {SlotVibNo, &v.vib},             {SlotLampNo, &v.lamp},
      {SlotSubColor, &v.subColor},     {SlotSubGraphic, &v.subGraphic}, {SlotMailRingFile, &v.mailRing},
      {SlotMailVibNo, &v.mailVib},     {SlotMailLampNo, &v.mailLamp},   {SlotMailSubColor, &v.mailSubColor},
  };
  for (const auto& [slot, value] : cells) Set(entry, slot, *value);
}

// The store the expected files in tests/fixtures/csv-export were written for.
void FillFixtureStore() {
  // Entry 1 has its tones switched on, and its personal text holds a comma and double quotes,
  // which the writer has to carry through the CSV quoting.
  SetEntry(1, {u"10"_s, u"1"_s, u"山田太郎"_s, u"ﾔﾏﾀﾞﾀﾛｳ"_s, u"090-1111-2222"_s, u"03-1234-5678"_s, u""_s,
               u"taro@example.jp"_s, u""_s, u"t.yamada@example.com"_s, u"ON;1;photo.jpg"_s, u"ON;03"_s,
               u"ON;2"_s, u"誕生日 1/1, \"ｹｰｷ\""_s, u"PRIVATE"_s, u"ON;0;05"_s, u"ON;2"_s, u"ON1;3;2"_s, u"3"_s,
               u"ON;4"_s, u"ON;0;07;10"_s, u"SMAF;0"_s, u"ON2;1;0"_s, u"5"_s});
  // The call tone is off here while vibration, lamp and sub-display still hold values, so the
  // edited and raw files must differ for this entry.
  SetEntry(2, {u"9999"_s, u"0"_s, u"ｽｽﾞｷ"_s, u"ｽｽﾞｷ"_s, u"0120-000-000"_s, u""_s, u""_s, u""_s, u""_s, u""_s,
               u"OFF;0;OFF"_s, u"OFF;0"_s, u"OFF;0"_s, u""_s, u"PUBLIC"_s, u"OFF;0;00"_s, u"ON;2"_s, u"ON1;1;1"_s,
               u"3"_s, u"ON;1"_s, u""_s, u"ON;0"_s, u"ON1;5;3"_s, u"0"_s});
  // Group 9 is the highest number the writer takes; 10 raises ErrSubscript in the failure test
  // below.
  SetEntry(3, {u"11"_s, u"9"_s, u"音楽"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
               u"a \"b\" c"_s, u"PUBLIC"_s, u"ON;1;song.mid"_s, u"OFF;0"_s, u"OFF;0;0"_s, u""_s, u"OFF;0"_s,
               u"ON;2;voice.wav;05"_s, u"OFF;1"_s, u"ON2;5;0"_s, u""_s});
  // The é of the name has no code in Shift_JIS, so this entry also covers the encoding of a
  // character the file cannot hold.
  SetEntry(4, {u"12"_s, u"1"_s, u"Café"_s, u"ｶﾌｪ"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"ON;1;"_s,
               u"ON;0"_s, u""_s, u"x,y"_s, u""_s, u"ON;3;audio.amr"_s, u"ON;0"_s, u"ON2;0;0"_s, u"9"_s, u"ON;0"_s,
               u"ON;9;x;1"_s, u"ON;4"_s, u"OFF;0;0"_s, u"9"_s});
  // An entry without a name ends the list: neither it nor what follows is written.
  Set(5, SlotMemoryNo, u"13"_s);
  Set(6, SlotName, u"後ろ"_s);
  Set(6, SlotMemoryNo, u"14"_s);
  Set(6, SlotGroupNo, u"x"_s);  // would fail if it were read
}

class CsvExportTest : public ::testing::Test {
 protected:
  // No model is chosen here, so a test has to call UseModel before it exports.
  void SetUp() override {
    ResetSharedState();
    SetDefaultGroupNames();
  }
  void TearDown() override { ResetSharedState(); }
  // SetModelTable takes no argument, so ModelCode has to be set before the call. CsvExportBytes
  // gets its model separately; tests that want a consistent setup pass the same code to both.
  static void UseModel(const QString& code) {
    ModelCode = code;
    SetModelTable();
  }
  // Runs the export and tells the error number it raised; 0 when it did not.
  static int Failure(const QString& model, CsvStyle style) {
    // Only RuntimeError is turned into a number. Any other exception leaves the function and fails
    // the test through the framework.
    try {
      CsvExportBytes(model, style);
      return 0;
    } catch (const RuntimeError& e) {
      return e.Number();
    }
  }
};

TEST_F(CsvExportTest, EachFamilyAndStyleWritesTheExpectedBytes) {
  struct Case {
    QString model;
    CsvStyle style;
    QString expected;
  };
  // SH53 raw is held against the SH52 file and 604SH raw against the 601SH file: for this store
  // those models must give identical bytes in the raw style.
  const Case cases[] = {
      {u"SH51"_s, CsvStyle::Edited, u"sh51-edited.csv"_s},  {u"SH51"_s, CsvStyle::Raw, u"sh51-raw.csv"_s},
      {u"SH52"_s, CsvStyle::Edited, u"sh52-edited.csv"_s},  {u"SH52"_s, CsvStyle::Raw, u"sh52-raw.csv"_s},
      {u"SH53"_s, CsvStyle::Edited, u"sh53-edited.csv"_s},  {u"SH53"_s, CsvStyle::Raw, u"sh52-raw.csv"_s},
      {u"601SH"_s, CsvStyle::Edited, u"601sh-edited.csv"_s}, {u"601SH"_s, CsvStyle::Raw, u"601sh-raw.csv"_s},
      {u"604SH"_s, CsvStyle::Raw, u"601sh-raw.csv"_s},
  };
  // One filling serves all nine exports, which therefore also relies on an export leaving the
  // store unchanged.
  FillFixtureStore();
  for (const Case& c : cases) {
    UseModel(c.model);
    const QByteArray got = CsvExportBytes(c.model, c.style);
    const QByteArray want = Fixture(c.expected);
    // The comparison is on the encoded bytes; the decoded text is only there to make a failure
    // readable.
    EXPECT_EQ(got, want) << c.model.toStdString() << " " << c.expected.toStdString() << "\n"
                         << cp932::ToQString(got).toStdString();
  }
}

TEST_F(CsvExportTest, AnEmptyListWritesTheHeaderAlone) {
  const std::pair<QString, QString> cases[] = {
      {u"SH51"_s, u"header-sh51.csv"_s}, {u"SH52"_s, u"header-sh52.csv"_s}, {u"SH53"_s, u"header-sh52.csv"_s},
      {u"601SH"_s, u"header-601sh.csv"_s}, {u"603SH"_s, u"header-601sh.csv"_s},
  };
  for (const auto& [model, expected] : cases) {
    UseModel(model);
    // Both styles are compared with the same file, because the header depends on the model's
    // layout and not on the style.
    for (CsvStyle style : {CsvStyle::Edited, CsvStyle::Raw})
      EXPECT_EQ(CsvExportBytes(model, style), Fixture(expected)) << model.toStdString();
  }
}

// One entry, one source value changed from a plain start, and the text of the
// column it shows in (edited style).
TEST_F(CsvExportTest, EditedValueRules) {
  struct Case {
    QString model;
    int slot;
    QString value;
    int column;  // 1-based column of the model's layout
    QString text;
  };
  // The parts of a value are split at semicolons and looked up by position. On SH53 "ON1;5;2"
  // takes pattern 5, counted from 0 (SMAF連動), and colour 2 (ﾚﾓﾝ), while "ON2;3;0" gives ﾊﾟﾀｰﾝ4 and
  // no colour at all. Column numbers depend on the model: the ring file is column 16 on SH51 but
  // 17 on 603SH.
  const Case cases[] = {
      {u"SH53"_s, SlotLampNo, u"ON1;5;2"_s, 18, u"ﾓﾊﾞｲﾙ;SMAF連動;ﾚﾓﾝ"_s},
      {u"SH53"_s, SlotLampNo, u"ON2;3;0"_s, 18, u"ｽﾓｰﾙ ;ﾊﾟﾀｰﾝ4"_s},
      {u"SH53"_s, SlotLampNo, u"OFF;0;0"_s, 18, u""_s},
      {u"SH53"_s, SlotLampNo, u"ON1;0;0"_s, 18, u"ﾓﾊﾞｲﾙ;ﾊﾟﾀｰﾝ1;ﾗｲﾁﾌﾙｰﾂ"_s},
      {u"SH53"_s, SlotLampNo, u"ON1;4.9;7.2"_s, 18, u"ﾓﾊﾞｲﾙ;ﾊﾟﾀｰﾝ5;ﾄﾛﾋﾟｶﾙ"_s},  // integer parts
      {u"SH53"_s, SlotMailRingFile, u"ON;0;05;10"_s, 21, u"固 定;ﾒｰﾙ;10秒"_s},
      {u"SH53"_s, SlotMailRingFile, u"ON;01;x.mid;3"_s, 21, u"ﾌｫﾙﾀﾞ;x.mid;3秒"_s},  // the kind as a number
      {u"SH53"_s, SlotMailRingFile, u"ON;1.5;x.mid;3"_s, 21, u""_s},
      {u"SH53"_s, SlotMailFolder, u"ON;03"_s, 13, u"3"_s},
      {u"SH53"_s, SlotMailFolder, u"OFF;0"_s, 13, u""_s},
      {u"SH53"_s, SlotMailFolder, u"ON;2.7"_s, 13, u"2"_s},
      {u"SH53"_s, SlotClass, u"PUBLIC"_s, 15, u""_s},
      {u"SH53"_s, SlotClass, u"private"_s, 15, u""_s},
      {u"SH53"_s, SlotMemoryNo, u"9999"_s, 1, u"9999"_s},
      {u"SH53"_s, SlotVibNo, u"SMAF;0"_s, 17, u"SMAF連動"_s},
      {u"SH53"_s, SlotVibNo, u"ON;5"_s, 17, u""_s},  // inside the table, set by no model
      {u"SH53"_s, SlotVibNo, u"XX;9"_s, 17, u""_s},
      {u"SH53"_s, SlotSubGraphic, u"ON;9"_s, 20, u""_s},
      {u"SH52"_s, SlotSubGraphic, u"ON;9"_s, 20, u"NG"_s},
      {u"602SH"_s, SlotSubColor, u"4"_s, 20, u""_s},  // 602SH names no sub-display colours
      // SH52 counts the lamp colours from 1.
      {u"SH52"_s, SlotLampNo, u"ON1;0;1"_s, 18, u"ﾓﾊﾞｲﾙ;ﾊﾟﾀｰﾝ1;ﾁｪﾘｰ"_s},
      {u"SH52"_s, SlotLampNo, u"ON1;0;5"_s, 18, u"ﾓﾊﾞｲﾙ;ﾊﾟﾀｰﾝ1;ｸﾞﾚｰﾌﾟ"_s},
      {u"SH52"_s, SlotLampNo, u"ON1;0;0"_s, 18, u"ﾓﾊﾞｲﾙ;ﾊﾟﾀｰﾝ1;"_s},
      {u"SH52"_s, SlotMailLampNo, u"ON1;5;1"_s, 23, u"ﾓﾊﾞｲﾙ;SMAF連動;ﾁｪﾘｰ"_s},
      {u"SH53"_s, SlotMailLampNo, u"ON1;5;1"_s, 23, u"ﾓﾊﾞｲﾙ;SMAF連動;ﾁｪﾘｰ"_s},
      {u"SH51"_s, SlotRingFile, u"ON;2;v.wav"_s, 16, u""_s},  // voice and audio tones only on 601SH to 604SH
      {u"603SH"_s, SlotRingFile, u"ON;3;a.amr"_s, 17, u"ｵｰﾃﾞｨｵ;a.amr"_s},
  };
  for (const Case& c : cases) {
    // SetUp ran only once for the whole loop, so without this reset the slot changed by the case
    // before would still hold its value.
    ResetSharedState();
    SetDefaultGroupNames();
    UseModel(c.model);
    // The name is required: an entry without one ends the list and no line would be written.
    Set(1, SlotName, u"名"_s);
    Set(1, SlotGroupNo, u"0"_s);
    Set(1, c.slot, c.value);
    // The file ends in CR LF, so the split gives an empty third part. The size is asserted first
    // because lines[1] is read next.
    const QStringList lines = cp932::ToQString(CsvExportBytes(c.model, CsvStyle::Edited)).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 3);  // header, the entry, and nothing after the last CR LF
    // A plain split at commas is enough here, since none of the values under test contains one.
    const QStringList cols = lines[1].split(u',');
    ASSERT_GE(cols.size(), c.column);
    EXPECT_EQ(cols[c.column - 1], c.text)
        << c.model.toStdString() << " slot " << c.slot << " " << c.value.toStdString();
  }
}

// A call tone switched off empties its whole group without reading the other
// sources, however odd they are; in the raw style every column shows its value.
TEST_F(CsvExportTest, ToneSwitchedOffEmptiesItsGroup) {
  UseModel(u"SH53"_s);
  Set(1, SlotName, u"名"_s);
  Set(1, SlotGroupNo, u"0"_s);
  Set(1, SlotRingFile, u"OFF;0;00"_s);
  Set(1, SlotVibNo, u"ON;2"_s);
  Set(1, SlotLampNo, u"ON1;99;x"_s);  // would fail if read
  Set(1, SlotMailRingFile, u"OFF"_s);
  Set(1, SlotMailVibNo, u"ON"_s);  // would fail if read
  Set(1, SlotMailSubColor, u"4"_s);
  const QString edited = cp932::ToQString(CsvExportBytes(u"SH53"_s, CsvStyle::Edited)).split(u"\r\n"_s)[1];
  // mid(15) starts at column 16, the ring file. The nine columns from there to the end are the
  // call group of five and the mail group of four.
  EXPECT_EQ(edited.split(u',').mid(15), QStringList(9, QString()));
  // The same store is exported again, now with every text as it stands. The empty columns belong
  // to slots that were never set.
  const QString raw = cp932::ToQString(CsvExportBytes(u"SH53"_s, CsvStyle::Raw)).split(u"\r\n"_s)[1];
  EXPECT_EQ(raw.split(u',').mid(15),
            (QStringList{u"OFF;0;00"_s, u"ON;2"_s, u"ON1;99;x"_s, u""_s, u""_s, u"OFF"_s, u"ON"_s, u""_s, u"4"_s}));
}

TEST_F(CsvExportTest, ValuesTheWriterCannotTakeFailBeforeAnythingIsWritten) {
  struct Case {
    int slot;
    QString value;
    int edited;  // error number in the edited style
    int raw;     // and in the raw style
  };
  // The group number is read in both styles, so its errors show in both; the other sources are
  // only interpreted in the edited style. Fractions are cut before the range test, so "9.9" counts
  // as group 9 while "10" is outside. A missing part, as in "ON" for the picture, raises
  // ErrSubscript, and a part that is no number raises ErrTypeMismatch.
  const Case cases[] = {
      {SlotGroupNo, u"x"_s, ErrTypeMismatch, ErrTypeMismatch},
      {SlotGroupNo, u"10"_s, ErrSubscript, ErrSubscript},
      {SlotGroupNo, u"-1"_s, ErrSubscript, ErrSubscript},
      {SlotGroupNo, u"1e300"_s, ErrSubscript, ErrSubscript},
      {SlotGroupNo, u"9.9"_s, 0, 0},
      {SlotGroupNo, u""_s, 0, 0},  // no group number: the group name column stays empty
      {SlotPictFile, u"ON"_s, ErrSubscript, 0},
      {SlotMailRingFile, u"ON;0;05"_s, ErrSubscript, 0},
      {SlotRingFile, u"ON;x;05"_s, ErrTypeMismatch, 0},
      {SlotRingFile, u"ON;0;30"_s, ErrSubscript, 0},
      {SlotVibNo, u"ON;6"_s, ErrSubscript, 0},
      {SlotVibNo, u"ON;-1"_s, ErrSubscript, 0},
      {SlotLampNo, u"ON1;1;9"_s, ErrSubscript, 0},
      {SlotLampNo, u"ON1;7;0"_s, ErrSubscript, 0},
      {SlotSubColor, u"11"_s, ErrSubscript, 0},
      {SlotSubColor, u"blue"_s, ErrTypeMismatch, 0},
      {SlotMailFolder, u"ON;"_s, ErrTypeMismatch, 0},
  };
  for (const Case& c : cases) {
    ResetSharedState();
    SetDefaultGroupNames();
    UseModel(u"SH53"_s);
    Set(1, SlotName, u"名"_s);
    Set(1, SlotGroupNo, u"0"_s);
    Set(1, c.slot, c.value);
    EXPECT_EQ(Failure(u"SH53"_s, CsvStyle::Edited), c.edited) << c.slot << " " << c.value.toStdString();
    EXPECT_EQ(Failure(u"SH53"_s, CsvStyle::Raw), c.raw) << c.slot << " " << c.value.toStdString();
  }
  // The store still holds the mail folder "ON;" of the last case, which alone would raise
  // ErrTypeMismatch in the edited style. ErrInvalidCall for the empty model shows that the model
  // is checked before the values.
  EXPECT_EQ(Failure(u"401SH"_s, CsvStyle::Raw), ErrInvalidCall);
  EXPECT_EQ(Failure(u""_s, CsvStyle::Edited), ErrInvalidCall);
}

TEST_F(CsvExportTest, AFailedExportLeavesTheOldFileAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"book.csv"_s);
  FillFixtureStore();
  UseModel(u"601SH"_s);
  WriteCsvExport(path, u"601SH"_s, CsvStyle::Edited);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), Fixture(u"601sh-edited.csv"_s));
  f.close();

  // Entries 1 and 2 are still good, so the error comes up only at the third entry.
  Set(3, SlotGroupNo, u"12"_s);  // a group number no writer can take
  EXPECT_THROW(WriteCsvExport(path, u"601SH"_s, CsvStyle::Edited), RuntimeError);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), Fixture(u"601sh-edited.csv"_s));
  // Hidden files are listed too, so a temporary file left beside the target would also be noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"book.csv"_s});
}

}  // namespace
