/*
 * Checks the phonebook store and the texts derived from it, then the path helpers. The store tests
 * write into shared globals such as CardData and FreeMemNo, call a function and compare its result
 * or the global it leaves behind. The path tests need no store: one works on real entries in a
 * temporary folder, the other on plain strings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "gridrows.h"
#include "paths.h"
#include "runtime_error.h"
#include "store.h"

namespace {

// Resetting before a test gives it a known start whatever ran earlier; resetting after it keeps
// its data from reaching tests that do not use this fixture.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }
};

// The slot table, written out again from the phonebook format: slot, property
// name, grid column, option index.
TEST_F(StoreTest, SlotTableMatchesTheFileFormat) {
  struct Row {
    int slot;
    const char16_t* name;
    int grid;
    int option;
  };
  // In the last two columns -1 means that the slot has no grid column or no option index. TEL and
  // EMAIL occur three times, so a property name alone does not identify a slot.
  const Row singles[] = {
      {1, u"N", 3, -1},           {2, u"SOUND", 4, -1},        {3, u"TEL", 5, -1},
      {4, u"TEL", 6, -1},         {5, u"TEL", 7, -1},          {6, u"EMAIL", 8, -1},
      {7, u"EMAIL", 9, -1},       {8, u"EMAIL", 10, -1},       {9, u"X-CLASS", 11, -1},
      {10, u"X-GNO", 2, -1},      {11, u"X-GN", -1, -1},       {12, u"X-REDUCTION", -1, -1},
      {13, u"ADR", -1, -1},       {14, u"X-JPG-OWNER", -1, -1}, {15, u"X-JPG-MDNO", 1, -1},
      {16, u"X-JPGSH-RING-FILE", -1, 0},   {20, u"X-JPGSH-VIB-NO", -1, 1},
      {24, u"X-JPGSH-MBLT-NO", -1, 2},     {28, u"X-JPGSH-SUBDSP-CP", -1, 3},
      {32, u"X-JPGSH-SUBDSP-GP", -1, 4},   {36, u"X-JPGSH-MRING-FILE", -1, 5},
      {43, u"X-JPGSH-MVIB-NO", -1, 6},     {50, u"X-JPGSH-MMBLT-NO", -1, 7},
      {57, u"X-JPGSH-MSUBDSP-CP", -1, 8},  {64, u"X-JPGSH-PICT-FILE", -1, 9},
      {65, u"X-JPGSH-MAILH-NO", -1, 10},   {72, u"X-JPGSH-PERSONAL", 12, -1},
      {73, u"X-JPGSH-PHOTO-MAG", -1, -1},  {74, u"X-JPGSH-SMAILH-NO", -1, 11},
      {81, u"X-JPGSH-AAMAIL", -1, 12},     {100, u"RENUMBER", 0, -1},
  };
  // A family is three consecutive slots with one property name, shown neither in the grid nor as
  // an option. First slot 17, for example, stands for 17, 18 and 19.
  const struct {
    int first;
    const char16_t* name;
  } families[] = {
      {17, u"X-JPGSH-IND-RING-FILE"},  {21, u"X-JPGSH-IND-VIB-NO"},     {25, u"X-JPGSH-IND-MBLT-NO"},
      {29, u"X-JPGSH-IND-SUBDSP-CP"},  {33, u"X-JPGSH-IND-SUBDSP-GP"},  {37, u"X-JPGSH-IND-MRING-FILE"},
      {40, u"X-JPGSH-SKY-MRING-FILE"}, {44, u"X-JPGSH-IND-MVIB-NO"},    {47, u"X-JPGSH-SKY-MVIB-NO"},
      {51, u"X-JPGSH-IND-MMBLT-NO"},   {54, u"X-JPGSH-SKY-MMBLT-NO"},   {58, u"X-JPGSH-IND-MSUBDSP-CP"},
      {61, u"X-JPGSH-SKY-MSUBDSP-CP"}, {66, u"X-JPGSH-IND-MAILH-NO"},   {69, u"X-JPGSH-SKY-MAILH-NO"},
      {75, u"X-JPGSH-IND-SMAILH-NO"},  {78, u"X-JPGSH-SKY-SMAILH-NO"},  {82, u"X-JPGSH-IND-AAMAIL"},
      {85, u"X-JPGSH-SKY-AAMAIL"},
  };
  // Counts the rows expected, so that the size check below notices a table row which no lookup
  // here asks for: 31 single slots and 19 families of three make 88.
  std::size_t expected = std::size(singles);
  for (const Row& r : singles) {
    const SlotInfo* s = FindSlot(r.slot);
    ASSERT_NE(s, nullptr) << r.slot;
    EXPECT_EQ(QString::fromUtf16(s->propertyName), QString::fromUtf16(r.name)) << r.slot;
    EXPECT_EQ(s->gridColumn, r.grid) << r.slot;
    EXPECT_EQ(s->optionIndex, r.option) << r.slot;
  }
  for (const auto& f : families) {
    for (int k = 0; k < 3; ++k) {
      const SlotInfo* s = FindSlot(f.first + k);
      ASSERT_NE(s, nullptr) << f.first + k;
      EXPECT_EQ(QString::fromUtf16(s->propertyName), QString::fromUtf16(f.name)) << f.first + k;
      EXPECT_EQ(s->gridColumn, -1);
      EXPECT_EQ(s->optionIndex, -1);
    }
    expected += 3;
  }
  for (int unused = 88; unused <= 99; ++unused) EXPECT_EQ(FindSlot(unused), nullptr) << unused;
  EXPECT_EQ(SlotTable().size(), expected);
  // Strictly rising numbers also mean that no slot occurs twice.
  for (std::size_t i = 1; i < SlotTable().size(); ++i) EXPECT_LT(SlotTable()[i - 1].slot, SlotTable()[i].slot);

  // OptionSlots is the inverse of optionIndex: position 6 holds slot 43, and slot 43 has option
  // index 6. A change to one needs the matching change to the other.
  const std::array<int, 13> options{16, 20, 24, 28, 32, 36, 43, 50, 57, 64, 65, 74, 81};
  EXPECT_EQ(OptionSlots, options);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(FindSlot(OptionSlots[i])->optionIndex, i);
}

TEST_F(StoreTest, IndicesOutsideTheStoreRaiseTheSubscriptError) {
  // Entry, slot and part count from 1, and this is the topmost cell of the store. Writing through
  // PartValue and reading with 3 also ties that constant to its number.
  CardData(1000, 100, PartValue) = u"last"_qs;
  EXPECT_EQ(CardData(1000, 100, 3), u"last");
  // Each row moves a single subscript one step out of its range, so a missing check on one side of
  // one dimension shows up by itself.
  const struct {
    int entry, slot, part;
  } bad[] = {{0, 1, 1}, {1001, 1, 1}, {1, 0, 1}, {1, 101, 1}, {1, 1, 0}, {1, 1, 4}};
  for (const auto& b : bad) {
    try {
      (void)CardData(b.entry, b.slot, b.part);
      ADD_FAILURE() << b.entry << "," << b.slot << "," << b.part;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number(), ErrSubscript);
    }
  }
  EXPECT_THROW((void)GroupName(10), RuntimeError);
  EXPECT_THROW((void)RingName(30), RuntimeError);
  EXPECT_THROW((void)FindHits(0), RuntimeError);
  EXPECT_THROW((void)EditBuf(101, 1), RuntimeError);
}

TEST_F(StoreTest, ResetEmptiesEverything) {
  CardData(5, SlotName, PartName) = u"N"_qs;
  GroupName(3) = u"x"_qs;
  DirtyFlag = u"1"_qs;
  FreeMemNo = 12;
  ColWidth12 = u"5000"_qs;
  ResetSharedState();
  EXPECT_TRUE(CardData(5, SlotName, PartName).isEmpty());
  EXPECT_TRUE(GroupName(3).isEmpty());
  EXPECT_TRUE(DirtyFlag.isEmpty());
  EXPECT_EQ(FreeMemNo, 0);
  EXPECT_TRUE(ColWidthOf(12).isEmpty());
}

// Fills entries 1, 2, 3 and so on in the order given. Entries past the end of the list keep what
// they had, so a second use needs a cleared store.
void SetMemoryNumbers(std::initializer_list<const char16_t*> numbers) {
  int e = 1;
  for (const char16_t* n : numbers) CardData(e++, SlotMemoryNo, PartValue) = QString::fromUtf16(n);
}

// The search covers 10 to 999 and leaves its answer in FreeMemNo. Stored texts count by their
// whole-number part: 10.7 takes 10 but not 11, and 1.2e1 takes 12, so with 10 and 11 also used the
// answer is 13.
TEST_F(StoreTest, GetFreeMemNoFindsTheLowestFreeNumber) {
  const struct {
    const char* name;
    std::initializer_list<const char16_t*> numbers;
    int16_t expected;
  } cases[] = {
      {"empty store", {}, 10},
      {"gap", {u"10", u"11", u"13"}, 12},
      {"9999 and 5 block nothing", {u"9999", u"5"}, 10},
      {"10.7 blocks 10", {u"10.7"}, 11},
      {"1500 and a word are passed over", {u"1500", u"abc", u"10"}, 11},
      {"padded and signed numbers count", {u" 10 ", u"+11"}, 12},
      {"an exponent form counts", {u"10", u"11", u"1.2e1"}, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CardData.Clear();
    // GetFreeMemNo leaves the global alone when it finds nothing, so a value from the case before
    // could pass for a result.
    FreeMemNo = 0;
    SetMemoryNumbers(c.numbers);
    GetFreeMemNo();
    EXPECT_EQ(FreeMemNo, c.expected);
  }
}

TEST_F(StoreTest, GetFreeMemNoStopsAtTheFirstEntryWithoutNumber) {
  // Entry 2 has no number and ends the walk, so the 11 in entry 3 is not seen and is given out as
  // free.
  SetMemoryNumbers({u"10", u"", u"11"});
  GetFreeMemNo();
  EXPECT_EQ(FreeMemNo, 11);
}

TEST_F(StoreTest, GetFreeMemNoKeepsItsValueWhenAllNumbersAreUsed) {
  // Number n goes to entry n - 9, so 10 to 999 fill entries 1 to 990 without a gap.
  for (int n = 10; n <= 999; ++n) CardData(n - 9, SlotMemoryNo, PartValue) = QString::number(n);
  FreeMemNo = 77;
  GetFreeMemNo();
  EXPECT_EQ(FreeMemNo, 77);
  // Every number is looked at, up to the last entry of the store.
  CardData(990, SlotMemoryNo, PartValue) = u"1000"_qs;  // frees 999
  GetFreeMemNo();
  EXPECT_EQ(FreeMemNo, 999);
}

// The two functions look at different slots: IsEmpty goes by the memory number, CountByName by the
// property name stored in the name slot.
TEST_F(StoreTest, EmptyTests) {
  EXPECT_TRUE(CardData.IsEmpty());
  CardData(1, SlotName, PartName) = u"N"_qs;
  EXPECT_TRUE(CardData.IsEmpty()) << "an entry without memory number counts as empty";
  EXPECT_EQ(CardData.CountByName(), 1);
  CardData(1, SlotMemoryNo, PartValue) = u"10"_qs;
  EXPECT_FALSE(CardData.IsEmpty());
  CardData(3, SlotName, PartName) = u"N"_qs;
  EXPECT_EQ(CardData.CountByName(), 1) << "the walk stops at entry 2";
}

TEST_F(StoreTest, GridRowTexts) {
  // The group cell below takes its name from this list, which a reset leaves empty.
  SetDefaultGroupNames();
  EntryData& e = CardData.Entry(1);
  e(SlotRenumberMark, PartValue) = u"*"_qs;
  e(SlotMemoryNo, PartValue) = u"12"_qs;
  e(SlotGroupNo, PartValue) = u"3"_qs;
  e(SlotName, PartValue) = u"山田太郎"_qs;
  e(SlotKana, PartValue) = u"ﾔﾏﾀﾞﾀﾛｳ"_qs;
  e(SlotTel1, PartValue) = u"0312345678"_qs;
  e(SlotMail3, PartValue) = u"a@b.jp"_qs;
  e(SlotClass, PartValue) = u"PRIVATE"_qs;
  e(SlotPersonal, PartValue) = u"memo"_qs;
  // Thirteen cells in grid column order. Only the third mail address is set, so columns 6 to 9
  // stay empty and it lands in column 10.
  const QStringList expected = {u"*"_qs, u"12"_qs, u"3:ｸﾞﾙｰﾌﾟ3"_qs, u"山田太郎"_qs, u"ﾔﾏﾀﾞﾀﾛｳ"_qs,
                                u"0312345678"_qs, {}, {}, {}, {}, u"a@b.jp"_qs, u"ON"_qs, u"memo"_qs};
  EXPECT_EQ(GridRowTexts(1), expected);
  // An unused entry still gives a full row of 13 empty texts, not an empty list.
  EXPECT_EQ(GridRowTexts(2), QStringList(13));

  // The stored value stands before the colon unchanged, while its whole-number part picks the
  // name: 9.9 shows the name of group 9. Values without a group, such as 10, -1 or x, leave the
  // name out and do not raise the subscript error that GroupName(10) does.
  const struct {
    const char16_t* value;
    const char16_t* cell;
  } groups[] = {
      {u"", u""},
      {u"0", u"0:名称なし"},
      {u" 2", u" 2:ｸﾞﾙｰﾌﾟ2"},
      {u"9.9", u"9.9:ｸﾞﾙｰﾌﾟ9"},
      {u"10", u"10:"},
      {u"-1", u"-1:"},
      {u"x", u"x:"},
  };
  for (const auto& g : groups) {
    EXPECT_EQ(GroupCellText(QString::fromUtf16(g.value)), QString::fromUtf16(g.cell));
  }
  // The comparison heeds case: PRIVATE gave ON in the row above, the same word in small letters
  // gives nothing.
  EXPECT_EQ(SecretCellText(u"private"_qs), u"");
  EXPECT_EQ(SecretCellText(u"PUBLIC"_qs), u"");
}

// The count shown is the first argument less one. At 2 the second argument decides: empty gives no
// text, 10 gives a count of 1. From 3 on, an empty one no longer suppresses the text.
TEST_F(StoreTest, EntryCountText) {
  EXPECT_EQ(EntryCountText(2, {}), u"");
  EXPECT_EQ(EntryCountText(2, u"10"_qs), u"全 1 件");
  EXPECT_EQ(EntryCountText(3, {}), u"全 2 件");
  EXPECT_EQ(EntryCountText(1001, u"1"_qs), u"全 1000 件");
}

TEST(PathsTest, FileExistsAcceptsRegularFilesOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(u"book.vcf"_qs);
  {
    // The inner block closes the file at its end, so the content is written out before the checks
    // read it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\n");
  }
  const QString fifo = dir.filePath(u"pipe"_qs);
  // Opening a FIFO for reading normally waits for a writer, so a check that simply opened the path
  // would hang here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QDir(dir.path()).mkdir(u"a.folder"_qs);

  // FileExists may shorten the string it is given, so p is set anew before each call and compared
  // afterwards.
  QString p = file;
  EXPECT_TRUE(FileExists(p));
  EXPECT_EQ(p, file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "BEGIN:VCARD\r\n") << "the file is left untouched";

  p = file + u'/';
  EXPECT_TRUE(FileExists(p)) << "one trailing slash is removed first";
  EXPECT_EQ(p, file);

  p = dir.filePath(u"a.folder/"_qs);
  EXPECT_FALSE(FileExists(p));
  EXPECT_EQ(p, dir.filePath(u"a.folder"_qs)) << "the slash stays removed";

  p = dir.filePath(u"a.folder//"_qs);
  EXPECT_FALSE(FileExists(p));
  EXPECT_EQ(p, dir.filePath(u"a.folder/"_qs)) << "only one slash is removed";

  p = fifo;
  EXPECT_FALSE(FileExists(p)) << "a FIFO is not a file and must not block";
  p = dir.filePath(u"missing.vcf"_qs);
  EXPECT_FALSE(FileExists(p));
  p.clear();
  EXPECT_FALSE(FileExists(p));
  // The root path is nothing but its trailing slash; removing that leaves an empty path, which is
  // refused.
  p = u"/"_qs;
  EXPECT_FALSE(FileExists(p));
  EXPECT_TRUE(p.isEmpty());
}

// The extension is what follows the last dot, in capitals and without the dot, provided no slash
// or backslash comes after it. That is why my.folder/book has none, while a.b\c.jpg gives JPG.
TEST(PathsTest, GetExtension) {
  const struct {
    const char16_t* path;
    const char16_t* ext;
  } cases[] = {
      {u"/home/u/book.vcf", u"VCF"},
      {u"/home/u/book.VCF", u"VCF"},
      {u"/home/u/book.Vcf", u"VCF"},
      {u"/home/u/book.old.csv", u"CSV"},
      {u"/home/u/my.folder/book", u""},
      {u"C:\\my.folder\\book", u""},
      {u"/home/u/book.", u""},
      {u"book", u""},
      {u"", u""},
      {u"a.b\\c.jpg", u"JPG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetExtension(QString::fromUtf16(c.path)), QString::fromUtf16(c.ext))
        << QString::fromUtf16(c.path).toStdString();
  }
}

}  // namespace
