/*
 * Checks the CSV import from raw bytes to stored entries. SplitTextLines decodes and cuts the
 * text, CsvImportTable splits the lines into columns, MapCsvFields turns the user's column choices
 * into a column for each field, and FillImportedEntry and ImportCsvLines build entries from these.
 * The tests follow that path stage by stage, mostly on bytes given in the code and partly on
 * fixture files. Tests that touch the shared CardData store use the CsvImportTest class, which
 * resets it before and after. The last test exports a small book and imports it again, tying both
 * directions together.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "codepage_qt.h"
#include "csvexport.h"
#include "csvimport.h"
#include "faults.h"
#include "models.h"
#include "runtime_error.h"
#include "store.h"

using namespace Qt::StringLiterals;

namespace {

// An empty name gives the csv-import directory itself, which the test for files that cannot be
// opened uses on purpose.
QString FixturePath(const QString& name) {
  const char* root = std::getenv("PELORIN_FIXTURES");
  return QDir(QString::fromLocal8Bit(root ? root : "tests/fixtures")).filePath(u"csv-import/"_s + name);
}

// Takes the same steps as a file import but without a file, so the tests can state the exact
// bytes.
CsvImportTable TableOf(const QByteArray& bytes) { return CsvImportTable(SplitTextLines(bytes)); }
// The table of a file holding `text` in Shift_JIS.
CsvImportTable TableOfText(const QString& text) { return TableOf(cp932::FromQString(text)); }

// Reads up to MaxCols, the width of the widest line, so a shorter line comes back padded with
// empty texts.
QStringList Row(const CsvImportTable& t, int line) {
  QStringList r;
  for (int c = 1; c <= t.MaxCols(); ++c) r << t.Cell(line, c);
  return r;
}

// Field -> column, the way a user sets the boxes.
CsvFieldColumns Mapping(std::initializer_list<std::pair<CsvField, int>> pairs) {
  // There is one box per column, and -1 means nothing is chosen. Columns count from 1 and boxes
  // from 0, so {CsvFieldName, 4} sets boxes[3]. Each column has to lie between 1 and MaxColumns,
  // and a column named twice keeps the later field.
  std::vector<int> boxes(CsvImportTable::MaxColumns, -1);
  for (const auto& [field, col] : pairs) boxes[static_cast<std::size_t>(col - 1)] = field;
  return MapCsvFields(boxes);
}

class CsvImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    SetDefaultGroupNames();
    // Only the code is set, not the model table. The import functions get their model as an
    // argument; the round trip, which also exports, calls SetModelTable itself.
    ModelCode = u"SH53"_s;
  }
  void TearDown() override { ResetSharedState(); }
};

// ---- Lines ------------------------------------------------------------------------

TEST(CsvImportLines, EveryLineEndSplitsAndTheLastEndMakesNoExtraLine) {
  // CR LF counts as one line end, so "a\r\n\r\nb" has a single empty line in the middle. A file
  // that is just "\r\n" holds one empty line, while a file without bytes holds none.
  struct Case {
    const char* bytes;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {u"a"_s}},
      {"a\r\nb\r\n", {u"a"_s, u"b"_s}},
      {"a\rb\r", {u"a"_s, u"b"_s}},
      {"a\nb\n", {u"a"_s, u"b"_s}},
      {"a\nb", {u"a"_s, u"b"_s}},
      {"a\r\n\r\nb", {u"a"_s, u""_s, u"b"_s}},
      {"a\n\nb\n", {u"a"_s, u""_s, u"b"_s}},
      {"\r\n", {u""_s}},
      {"a\r\nb\nc\rd", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
      // An LF that follows an LF, or a CR after an LF, starts a new line.
      {"a\n\rb", {u"a"_s, u""_s, u"b"_s}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(QByteArray(c.bytes)), c.lines) << c.bytes;
}

// 0x81 opens a two-byte character, but CR cannot be its second byte. The lead byte alone becomes
// U+30FB and the CR still ends the line; otherwise the two lines could run together.
TEST(CsvImportLines, BytesThatAreNotShiftJisAreSubstitutedAndReadingGoesOn) {
  // A lead byte right before the line end does not take the CR with it.
  const QStringList lines = SplitTextLines(QByteArray("x\x81\r\nabc\xff,d\r\n"));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], u"x\u30FB"_s);
  // Only the text around the bad byte is checked, which leaves open what stands in its place.
  EXPECT_TRUE(lines[1].startsWith(u"abc"_s));
  EXPECT_TRUE(lines[1].endsWith(u",d"_s));
}

// ---- The table --------------------------------------------------------------------

TEST(CsvImportTable, WidestLineGivesTheColumnsAndShorterLinesReadEmpty) {
  // The second line is the widest with four columns, so the table has four columns for every line.
  const CsvImportTable t = TableOf("a,b\r\n1,2,3,4\r\nx\r\n");
  EXPECT_EQ(t.LineCount(), 3);
  EXPECT_EQ(t.MaxCols(), 4);
  EXPECT_EQ(Row(t, 1), (QStringList{u"a"_s, u"b"_s, u""_s, u""_s}));
  EXPECT_EQ(Row(t, 3), (QStringList{u"x"_s, u""_s, u""_s, u""_s}));
  // These positions lie just outside the table of 3 lines and 4 columns, or below 1. Cell answers
  // with an empty text for them, so callers need no range test of their own.
  for (const auto& [line, col] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 5}, {-1, -1}}) {
    EXPECT_EQ(t.Cell(line, col), u""_s) << line << "," << col;
  }
}

TEST(CsvImportTable, ColumnsBeyondTheTwentiethAreNeverKept) {
  QStringList cols;
  for (int i = 1; i <= 25; ++i) cols << u"c"_s + QString::number(i);
  // The 25 names are plain ASCII, so Latin-1 and Shift_JIS give the same bytes.
  const CsvImportTable t = TableOf(cols.join(u',').toLatin1());
  EXPECT_EQ(t.MaxCols(), 20);
  EXPECT_EQ(t.Cell(1, 20), u"c20"_s);
  EXPECT_EQ(t.Cell(1, 21), u""_s);
}

TEST(CsvImportTable, LinesAreSplitByTheProgramsQuotingRules) {
  // In the second line the quote after ab is dropped and makes the next comma text; the quote
  // after d is not followed by a comma, so it stays. In the third line the quote is never closed,
  // so the comma belongs to the text and the second column is only padding.
  const CsvImportTable t = TableOf("\"a,b\",c\r\nab\"c,d\"e,f\r\n\"abc,def\r\n");
  EXPECT_EQ(Row(t, 1), (QStringList{u"a,b"_s, u"c"_s}));
  EXPECT_EQ(Row(t, 2), (QStringList{u"abc,d\"e"_s, u"f"_s}));
  EXPECT_EQ(Row(t, 3), (QStringList{u"abc,def"_s, u""_s}));
}

TEST(CsvImportTable, OnlyEmptyLinesGiveNoColumns) {
  // Lines that are all empty are still counted as lines, but they give the table no width.
  EXPECT_EQ(TableOf("\r\n\r\n").MaxCols(), 0);
  EXPECT_EQ(TableOf("\r\n\r\n").LineCount(), 2);
  EXPECT_EQ(TableOf("").LineCount(), 0);
  // An empty line after a line with text has one (empty) column.
  const CsvImportTable t = TableOf("\r\na,b\r\n\r\n");
  // The width of 2 comes from the middle line alone. Row pads the last line to that width, so both
  // of its columns read empty.
  EXPECT_EQ(t.MaxCols(), 2);
  EXPECT_EQ(Row(t, 3), (QStringList{u""_s, u""_s}));
}

TEST(CsvImportTable, ShiftJisFilesWithAnyLineEndReadTheSame) {
  // The memo ①㈱～ needs the Windows variant of Shift_JIS: ① and ㈱ are not in the plain standard,
  // and ～ has to come back as the full-width tilde rather than the wave dash.
  const QList<QStringList> expected = {
      {u"ﾒﾓﾘNo."_s, u"名前"_s, u"ﾌﾘｶﾞﾅ"_s, u"電話"_s, u"メール"_s, u"メモ"_s},
      {u"10"_s, u"山田太郎"_s, u"ﾔﾏﾀﾞﾀﾛｳ"_s, u"090-1111-2222"_s, u"taro@example.jp"_s, u"誕生日 1/1, ｹｰｷ"_s},
      {u"11"_s, u"鈴木花子"_s, u"ｽｽﾞｷﾊﾅｺ"_s, u"03-1234-5678"_s, u""_s, u"①㈱～"_s},
      {u"12"_s, u"佐藤 \"ｻﾄｰ\" 次郎"_s, u"ｻﾄｳｼﾞﾛｳ"_s, u""_s, u"jiro@example.com"_s, u""_s},
  };
  for (const QString& name : {u"addressbook-crlf.csv"_s, u"addressbook-lf.csv"_s, u"addressbook-cr.csv"_s}) {
    // The three files must give one and the same table, so the line end may leave no trace in the
    // cells, least of all in the last column.
    const CsvImportTable t = ReadCsvImportFile(FixturePath(name));
    ASSERT_EQ(t.LineCount(), 4) << name.toStdString();
    for (int l = 1; l <= 4; ++l) EXPECT_EQ(Row(t, l), expected[l - 1]) << name.toStdString() << " line " << l;
  }
}

// The ASCII columns must survive even behind Japanese ones: the phone number in column 4 is only
// found if no misread byte has swallowed a comma. For the name it is only required that it differs
// from the real one, so the exact substitutes stay open.
TEST(CsvImportTable, AUtf8FileIsReadWithSubstitutes) {
  const CsvImportTable t = ReadCsvImportFile(FixturePath(u"addressbook-utf8.csv"_s));
  ASSERT_EQ(t.LineCount(), 4);
  EXPECT_EQ(t.MaxCols(), 6);
  EXPECT_EQ(t.Cell(2, 1), u"10"_s);
  EXPECT_EQ(t.Cell(2, 4), u"090-1111-2222"_s);
  EXPECT_EQ(t.Cell(4, 5), u"jiro@example.com"_s);
  EXPECT_NE(t.Cell(2, 2), u"山田太郎"_s);
}

// What is no file, a pipe or a device among them, is refused at once: a pipe
// is not waited on, a device not read without end.
TEST(CsvImportTable, AFileThatCannotBeOpenedRaisesTheRunTimeError) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pipe = dir.filePath(u"pipe.csv"_s);
  const QString device = dir.filePath(u"device.csv"_s);
  // Nothing ever opens this pipe for writing, so a plain blocking open for reading would never
  // return.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // The link leads to a device that delivers zero bytes without end, so reading it to the end
  // would not finish either.
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(device).constData()), 0);
  for (const QString& path : {FixturePath(u"no-such-file.csv"_s), FixturePath(QString()), pipe, device}) {
    SCOPED_TRACE(path.toStdString());
    // The attempt runs in a child process, so an import that hangs cannot stop the test program.
    // The answer is 0 when the function returned true, and -1 when the child had to be given up.
    const int answer = faults::InChild(
        [&] {
          try {
            ReadCsvImportFile(path);
          } catch (const RuntimeError& e) {
            // Any other run-time error counts as wrong: a directory, a pipe and a device have to
            // report the same number as a missing file.
            return e.Number() == ErrFileNotFound;
          }
          return false;
        },
        20);
    EXPECT_EQ(answer, 0) << (answer == -1 ? "the import waited" : "no error, or the wrong one");
  }
}

// ---- The mapping ------------------------------------------------------------------

TEST(CsvImportMapping, ALaterBoxWinsAndEmptyChoicesMapNothing) {
  // The name stands in boxes 1 and 3, and column 3 wins. The value 12 is the first one past the
  // twelve items, so box 6 sets nothing, just like the negative boxes. In the result, 0 means that
  // the field has no column.
  const CsvFieldColumns m = MapCsvFields({CsvFieldName, -1, CsvFieldName, 0, CsvFieldTel2, 12, -5});
  EXPECT_EQ(m[CsvFieldName], 3);
  EXPECT_EQ(m[CsvFieldTel2], 5);
  for (int f : {CsvFieldMemoryNo, CsvFieldGroupNo, CsvFieldKana, CsvFieldTel1, CsvFieldPersonal}) EXPECT_EQ(m[f], 0);
  EXPECT_EQ(CsvFieldItems().size(), 12);
  EXPECT_EQ(CsvFieldItems()[CsvFieldPersonal], u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀ"_s);
}

// ---- Entries ----------------------------------------------------------------------

TEST_F(CsvImportTest, NumbersPassTheNumericTestAndGroupsMustBeWholeFromZeroToNine) {
  // A text that passes is kept exactly as written, so " 3" and "3.0" are not tidied up. What fails
  // becomes "0": "12a" and the full-width １ are not numbers here, and 1e400 is too large for a
  // double. "1.5" and "-1" may be memory numbers but not groups, which must be whole and within 0
  // to 9.
  struct Case {
    QString text, memoryNo, groupNo;
  } cases[] = {
      {u"12"_s, u"12"_s, u"0"_s},        {u" 12"_s, u" 12"_s, u"0"_s}, {u"12a"_s, u"0"_s, u"0"_s},
      {u""_s, u"0"_s, u"0"_s},           {u"3"_s, u"3"_s, u"3"_s},     {u" 3"_s, u" 3"_s, u" 3"_s},
      {u"3.0"_s, u"3.0"_s, u"3.0"_s},    {u"1.5"_s, u"1.5"_s, u"0"_s}, {u"-1"_s, u"-1"_s, u"0"_s},
      {u"9"_s, u"9"_s, u"9"_s},          {u"10"_s, u"10"_s, u"0"_s},   {u"１"_s, u"0"_s, u"0"_s},
      {u"1e400"_s, u"0"_s, u"0"_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportedMemoryNo(c.text), c.memoryNo) << c.text.toStdString();
    EXPECT_EQ(ImportedGroupNo(c.text), c.groupNo) << c.text.toStdString();
  }
}

TEST_F(CsvImportTest, AnEmptyLineOrNoMappingGivesEmptyValuesAndNumbersZero) {
  const CsvImportTable t = TableOf("a,b,c\r\n\r\n");
  const CsvFieldColumns all = Mapping({{CsvFieldName, 1}, {CsvFieldMemoryNo, 2}, {CsvFieldGroupNo, 3}});
  const CsvFieldColumns rest = Mapping({{CsvFieldKana, 1}, {CsvFieldPersonal, 2}, {CsvFieldTel1, 3}});
  // Line 1 unmapped, and line 2 (empty) under two mappings.
  for (const auto& [line, m] : {std::pair{1, CsvFieldColumns{}}, std::pair{2, all}, std::pair{2, rest}}) {
    EntryData e;
    // This slot is not set by the import. The text planted here must be gone afterwards, which
    // shows that the entry is cleared before it is filled.
    e(SlotAddress, PartValue) = u"left over"_s;
    FillImportedEntry(e, t, line, m, u"SH53");
    EXPECT_EQ(e(SlotName, PartName), u"N"_s);
    EXPECT_EQ(e(SlotName, PartParams), u"CHARSET=SHIFT_JIS"_s);
    EXPECT_EQ(e(SlotName, PartValue), u""_s);
    EXPECT_EQ(e(SlotKana, PartParams), u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE"_s);
    EXPECT_EQ(e(SlotKana, PartValue), u""_s);
    EXPECT_EQ(e(SlotMemoryNo, PartValue), u"0"_s);
    EXPECT_EQ(e(SlotGroupNo, PartValue), u"0"_s);
    EXPECT_EQ(e(SlotPersonal, PartName), u"X-JPGSH-PERSONAL"_s);
    EXPECT_EQ(e(SlotPersonal, PartValue), u""_s);
    // Only the value of the first phone is checked, because the mapping "rest" gives that field a
    // column. The further phone and mail slots have none in any of the runs, so all their parts
    // must stay empty.
    EXPECT_EQ(e(SlotTel1, PartValue), u""_s);
    EXPECT_EQ(e(SlotRenumberMark, PartName), u"RENUMBER"_s);
    EXPECT_EQ(e(SlotAddress, PartValue), u""_s);
    for (int s : std::initializer_list<int>{SlotTel2, SlotTel3, SlotMail1, SlotMail2, SlotMail3, SlotSentFolder,
                                            SlotAutoReply, SlotRingFileInd1, 88, 99}) {
      for (int p : {PartName, PartParams, PartValue}) EXPECT_EQ(e(s, p), u""_s) << "slot " << s;
    }
  }
}

TEST_F(CsvImportTest, TheTemplateHoldsTheOptionDefaults) {
  EntryData e;
  // The table has no lines at all, so every cell reads empty and only the defaults of the template
  // remain.
  FillImportedEntry(e, CsvImportTable(), 1, {}, u"SH53");
  const std::tuple<int, QString, QString> expected[] = {
      {SlotClass, u"X-CLASS"_s, u"PUBLIC"_s},
      {SlotGroupName, u"X-GN"_s, u""_s},
      {SlotReduction, u"X-REDUCTION"_s, u"0"_s},
      {SlotOwner, u"X-JPG-OWNER"_s, u"0"_s},
      {SlotRingFile, u"X-JPGSH-RING-FILE"_s, u"OFF;0;00"_s},
      {SlotVibNo, u"X-JPGSH-VIB-NO"_s, u"OFF;0"_s},
      {SlotLampNo, u"X-JPGSH-MBLT-NO"_s, u"OFF;0;0"_s},
      {SlotSubColor, u"X-JPGSH-SUBDSP-CP"_s, u"0"_s},
      {SlotSubGraphic, u"X-JPGSH-SUBDSP-GP"_s, u"OFF;0"_s},
      {SlotMailRingFile, u"X-JPGSH-MRING-FILE"_s, u"OFF;0;05;10"_s},
      {SlotMailVibNo, u"X-JPGSH-MVIB-NO"_s, u"OFF;1"_s},
      {SlotMailLampNo, u"X-JPGSH-MMBLT-NO"_s, u"OFF;0;0"_s},
      {SlotMailSubColor, u"X-JPGSH-MSUBDSP-CP"_s, u"0"_s},
      {SlotPictFile, u"X-JPGSH-PICT-FILE"_s, u"OFF;0;OFF"_s},
      {SlotMailFolder, u"X-JPGSH-MAILH-NO"_s, u"OFF;0"_s},
      {SlotPhotoMag, u"X-JPGSH-PHOTO-MAG"_s, u"0"_s},
  };
  int filled = 0;
  for (int s = 1; s <= SlotCount; ++s) filled += e(s, PartName).isEmpty() ? 0 : 1;
  // The list above names 16 of the 22 filled slots. The total also notices a property that is
  // added or lost outside that list.
  EXPECT_EQ(filled, 22);
  for (const auto& [slot, name, value] : expected) {
    EXPECT_EQ(e(slot, PartName), name) << "slot " << slot;
    EXPECT_EQ(e(slot, PartValue), value) << "slot " << slot;
  }
  EXPECT_EQ(e(SlotGroupName, PartParams), u"CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE"_s);
}

TEST_F(CsvImportTest, MappedColumnsAreStoredAsTheyStand) {
  // The spaces around the name and the memory number have to survive, since " 12 " passes the
  // numeric test as it is. The quotes around a@b are already gone when the line has been split.
  const CsvImportTable t = TableOfText(u" 山田 ,ﾔﾏﾀﾞ,090,\"a@b\",x@y, 12 ,2,memo\r\n"_s);
  const CsvFieldColumns m = Mapping({{CsvFieldName, 1}, {CsvFieldKana, 2}, {CsvFieldTel3, 3}, {CsvFieldMail1, 4},
                                     {CsvFieldMail3, 5}, {CsvFieldMemoryNo, 6}, {CsvFieldGroupNo, 7},
                                     {CsvFieldPersonal, 8}});
  EntryData e;
  FillImportedEntry(e, t, 1, m, u"SH53");
  EXPECT_EQ(e(SlotName, PartValue), u" 山田 "_s);
  EXPECT_EQ(e(SlotKana, PartValue), u"ﾔﾏﾀﾞ"_s);
  EXPECT_EQ(e(SlotTel3, PartName), u"TEL"_s);
  EXPECT_EQ(e(SlotTel3, PartParams), u"VOICE"_s);
  EXPECT_EQ(e(SlotTel3, PartValue), u"090"_s);
  // Fields are not moved up: a number mapped to the third phone stays in the third slot, and the
  // unmapped first one does not even get a property name.
  EXPECT_EQ(e(SlotTel1, PartName), u""_s);
  EXPECT_EQ(e(SlotMail1, PartName), u"EMAIL"_s);
  EXPECT_EQ(e(SlotMail1, PartParams), u"INTERNET"_s);
  EXPECT_EQ(e(SlotMail1, PartValue), u"a@b"_s);
  EXPECT_EQ(e(SlotMail2, PartName), u""_s);
  EXPECT_EQ(e(SlotMail3, PartValue), u"x@y"_s);
  EXPECT_EQ(e(SlotMemoryNo, PartValue), u" 12 "_s);
  EXPECT_EQ(e(SlotGroupNo, PartValue), u"2"_s);
  EXPECT_EQ(e(SlotPersonal, PartValue), u"memo"_s);
}

TEST_F(CsvImportTest, TheSentMailFolderComesWithTheVSeriesOnly) {
  // The expectation comes from IsVSeriesModel itself, so a model added to ModelCodes is covered
  // without a change here. The test holds the two in step but does not check which models belong
  // to the series.
  for (const char16_t* code : ModelCodes) {
    EntryData e;
    FillImportedEntry(e, CsvImportTable(), 1, {}, code);
    const bool v = IsVSeriesModel(code);
    EXPECT_EQ(e(SlotSentFolder, PartName), v ? u"X-JPGSH-SMAILH-NO"_s : u""_s);
    EXPECT_EQ(e(SlotSentFolder, PartValue), v ? u"OFF;0"_s : u""_s);
    EXPECT_EQ(e(SlotSentFolder, PartParams), u""_s);
  }
}

TEST_F(CsvImportTest, TheChosenLinesGoToTheNextEntriesInOrder) {
  const CsvImportTable t = TableOf("a\r\nb\r\nc\r\nd\r\n");
  // Entry 1 lies in front of the first target entry, so the import must not touch it.
  CardData(1, SlotName, PartName) = u"N"_s;
  CardData(1, SlotName, PartValue) = u"kept"_s;
  const CsvImportOutcome o = ImportCsvLines(t, 2, 3, Mapping({{CsvFieldName, 1}}), 2, u"SH53");
  EXPECT_EQ(o.written, 2);
  EXPECT_EQ(o.leftOut, 0);
  EXPECT_EQ(CardData(1, SlotName, PartValue), u"kept"_s);
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"b"_s);
  EXPECT_EQ(CardData(3, SlotName, PartValue), u"c"_s);
  EXPECT_FALSE(CardData.HasName(4));

  // The first line lies behind the last one, so the range is empty and nothing is written.
  const CsvImportOutcome none = ImportCsvLines(t, 3, 2, {}, 4, u"SH53");
  EXPECT_EQ(none.written, 0);
  EXPECT_FALSE(CardData.HasName(4));
}

TEST_F(CsvImportTest, TheImportStopsAtTheLastEntryOfTheStore) {
  const CsvImportTable t = TableOf("a\r\nb\r\nc\r\nd\r\ne\r\n");
  const CsvImportOutcome o = ImportCsvLines(t, 1, 5, Mapping({{CsvFieldName, 1}}), MaxCards - 2, u"SH53");
  EXPECT_EQ(o.written, 3);
  EXPECT_EQ(o.leftOut, 2);
  EXPECT_EQ(CardData(MaxCards, SlotName, PartValue), u"c"_s);

  // The start is already past the store, so all five lines are left out and none is written.
  const CsvImportOutcome full = ImportCsvLines(t, 1, 5, {}, MaxCards + 1, u"SH53");
  EXPECT_EQ(full.written, 0);
  EXPECT_EQ(full.leftOut, 5);
}

TEST_F(CsvImportTest, ANewListNeedsAnEmptyStoreAndTheBlankRowAlone) {
  EXPECT_TRUE(CsvImportStartsNewList(2));
  EXPECT_FALSE(CsvImportStartsNewList(3));
  // An entry without a memory number still counts as an empty store.
  CardData(1, SlotName, PartName) = u"N"_s;
  EXPECT_TRUE(CsvImportStartsNewList(2));
  CardData(1, SlotMemoryNo, PartValue) = u"10"_s;
  EXPECT_FALSE(CsvImportStartsNewList(2));
}

// ---- Round trip with the CSV export -------------------------------------------------

TEST_F(CsvImportTest, AnExportedFileImportsBackToTheSameEntries) {
  struct Entry {
    QString memoryNo, groupNo, name, kana, tel1, tel2, tel3, mail1, mail2, mail3, personal;
  };
  // The texts are chosen for what might get lost on the way: a comma inside a field, a semicolon,
  // a leading plus sign, half-width kana, Windows-only characters and empty fields between filled
  // ones.
  const Entry book[] = {
      {u"10"_s, u"1"_s, u"山田太郎"_s, u"ﾔﾏﾀﾞﾀﾛｳ"_s, u"090-1111-2222"_s, u"03-1234-5678"_s, u""_s,
       u"taro@example.jp"_s, u""_s, u"t.yamada@example.com"_s, u"誕生日 1/1, ｹｰｷ"_s},
      {u"9999"_s, u"0"_s, u"ｽｽﾞｷ"_s, u""_s, u"0120-000-000"_s, u""_s, u"+81-3-0000"_s, u""_s, u"s@example.jp"_s,
       u""_s, u""_s},
      {u"11"_s, u"9"_s, u"①㈱～ﾃｽﾄ"_s, u"ﾃｽﾄ"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"a;b ｶﾅ"_s},
  };
  // The personal text sits one column further right on 601SH and 604SH. The columns up to 11 are
  // the same for all five models.
  struct Layout {
    const char16_t* model;
    int personalCol;
  } layouts[] = {{u"SH51", 14}, {u"SH52", 14}, {u"SH53", 14}, {u"601SH", 15}, {u"604SH", 15}};

  for (const Layout& layout : layouts) {
    for (CsvStyle style : {CsvStyle::Edited, CsvStyle::Raw}) {
      SCOPED_TRACE(QString::fromUtf16(layout.model).toStdString() + (style == CsvStyle::Raw ? " raw" : " edited"));
      ResetSharedState();
      SetDefaultGroupNames();
      ModelCode = QString::fromUtf16(layout.model);
      SetModelTable();
      int e = 1;
      for (const Entry& b : book) {
        const std::pair<int, QString> cells[] = {
            {SlotMemoryNo, b.memoryNo}, {SlotGroupNo, b.groupNo}, {SlotName, b.name},   {SlotKana, b.kana},
            {SlotTel1, b.tel1},         {SlotTel2, b.tel2},       {SlotTel3, b.tel3},   {SlotMail1, b.mail1},
            {SlotMail2, b.mail2},       {SlotMail3, b.mail3},     {SlotPersonal, b.personal}};
        for (const auto& [slot, value] : cells) {
          CardData(e, slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
          CardData(e, slot, PartValue) = value;
        }
        ++e;
      }
      const QByteArray file = CsvExportBytes(ModelCode, style);
      // Emptied before the import, so whatever is found below can only have come from the file.
      // ModelCode must stay, as the import still reads it.
      CardData.Clear();

      const CsvImportTable t = TableOf(file);
      ASSERT_EQ(t.LineCount(), 4);
      // One mapping serves both styles, because these columns carry the plain value in each of
      // them. Column 3 is not mapped.
      const CsvFieldColumns m = Mapping({{CsvFieldMemoryNo, 1}, {CsvFieldGroupNo, 2}, {CsvFieldName, 4},
                                         {CsvFieldKana, 5}, {CsvFieldTel1, 6}, {CsvFieldTel2, 7},
                                         {CsvFieldTel3, 8}, {CsvFieldMail1, 9}, {CsvFieldMail2, 10},
                                         {CsvFieldMail3, 11}, {CsvFieldPersonal, layout.personalCol}});
      // Line 1 is the header.
      const CsvImportOutcome o = ImportCsvLines(t, 2, 4, m, 1, ModelCode);
      // The loop below reads three entries, so the count is asserted before it starts.
      ASSERT_EQ(o.written, 3);
      e = 1;
      for (const Entry& b : book) {
        EXPECT_EQ(CardData(e, SlotMemoryNo, PartValue), b.memoryNo);
        EXPECT_EQ(CardData(e, SlotGroupNo, PartValue), b.groupNo);
        EXPECT_EQ(CardData(e, SlotName, PartValue), b.name);
        EXPECT_EQ(CardData(e, SlotKana, PartValue), b.kana);
        EXPECT_EQ(CardData(e, SlotTel1, PartValue), b.tel1);
        EXPECT_EQ(CardData(e, SlotTel2, PartValue), b.tel2);
        EXPECT_EQ(CardData(e, SlotTel3, PartValue), b.tel3);
        EXPECT_EQ(CardData(e, SlotMail1, PartValue), b.mail1);
        EXPECT_EQ(CardData(e, SlotMail2, PartValue), b.mail2);
        EXPECT_EQ(CardData(e, SlotMail3, PartValue), b.mail3);
        EXPECT_EQ(CardData(e, SlotPersonal, PartValue), b.personal);
        ++e;
      }
    }
  }
}

}  // namespace
