/*
 * Checks the operations that change the entry list in place: deleting a range, swapping two
 * entries and renumbering the memory numbers. Each test fills the shared store with entries whose
 * parts carry a tag, runs one operation and reads the tags or numbers back. Entries count from 1,
 * and for renumbering the list ends at the first entry without a memory number. The store is reset
 * around each test, because leftovers would lengthen that list.
 */
#include <gtest/gtest.h>

#include "listops.h"
#include "runtime_error.h"
#include "store.h"

namespace {

class ListOpsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }

  // An entry with a name, a memory number and a few other parts, all telling
  // which entry they came from.
  static void Put(int e, const QString& tag, const QString& memoryNo = {}) {
    // The tag goes into several slots so that a test can tell whether an entry moved as a whole.
    // Without a memory number, the entry ends the list for renumbering.
    CardData(e, SlotName, PartName) = u"N"_qs;
    CardData(e, SlotName, PartParams) = u"CHARSET=SHIFT_JIS"_qs;
    CardData(e, SlotName, PartValue) = tag;
    CardData(e, SlotMemoryNo, PartValue) = memoryNo;
    CardData(e, SlotRingFileInd2, PartValue) = tag + u"-ring"_qs;
    CardData(e, SlotRenumberMark, PartValue) = tag + u"-mark"_qs;
  }
  static QString Tag(int e) { return CardData(e, SlotName, PartValue); }
  static bool Cleared(int e) {
    // An entry counts as cleared only when the name, parameters and value of every slot are empty.
    for (int s = 1; s <= SlotCount; ++s) {
      for (int p = PartName; p <= PartValue; ++p) {
        if (!CardData(e, s, p).isEmpty()) return false;
      }
    }
    return true;
  }
  static QString MemoryNo(int e) { return CardData(e, SlotMemoryNo, PartValue); }
  static void Mark(int e) { CardData(e, SlotRenumberMark, PartValue) = u"*"_qs; }
};

TEST_F(ListOpsTest, DeleteClosesTheGapWithWholeEntries) {
  for (int e = 1; e <= 5; ++e) Put(e, u"e"_qs + QString::number(e));
  // Whatever lies one past the last entry moves up with the rest.
  Put(6, u"leftover"_qs);
  // The last argument is one more than the five listed entries, as a grid has a header row.
  // Entries 4, 5 and 6 move to 2, 3 and 4, and the two places left at the end are cleared.
  DeleteEntries(2, 3, 6);
  EXPECT_EQ(Tag(1), u"e1");
  EXPECT_EQ(Tag(2), u"e4");
  EXPECT_EQ(Tag(3), u"e5");
  EXPECT_EQ(Tag(4), u"leftover");
  EXPECT_TRUE(Cleared(5));
  EXPECT_TRUE(Cleared(6));
  EXPECT_EQ(CardData(2, SlotName, PartParams), u"CHARSET=SHIFT_JIS");
  EXPECT_EQ(CardData(2, SlotRingFileInd2, PartValue), u"e4-ring");
  EXPECT_EQ(CardData(3, SlotRenumberMark, PartValue), u"e5-mark");
}

TEST_F(ListOpsTest, DeleteAtTheEndOfTheListOrTheStore) {
  for (int e = 1; e <= 5; ++e) Put(e, u"e"_qs + QString::number(e));
  // Nothing follows the deleted range but the empty entry 6, so there is only clearing to see.
  DeleteEntries(4, 5, 6);
  EXPECT_EQ(Tag(3), u"e3");
  EXPECT_TRUE(Cleared(4));
  EXPECT_TRUE(Cleared(5));

  // A full store: the grid has 1001 rows, and nothing is read past entry 1000.
  for (int e = 1; e <= MaxCards; ++e) Put(e, QString::number(e));
  // Entry 1000 moves to 998. The two places behind it are cleared, since there is no entry 1001 to
  // move up.
  DeleteEntries(998, 999, MaxCards + 1);
  EXPECT_EQ(Tag(998), u"1000");
  EXPECT_TRUE(Cleared(999));
  EXPECT_TRUE(Cleared(1000));
  DeleteEntries(1, MaxCards, MaxCards + 1);
  EXPECT_TRUE(Cleared(1));
  // Entry 0 does not exist, so a range that starts there is refused.
  EXPECT_THROW(DeleteEntries(0, 1, 3), RuntimeError);
}

TEST_F(ListOpsTest, SwapExchangesEverySlot) {
  Put(1, u"a"_qs, u"10"_qs);
  Put(2, u"b"_qs, u"11"_qs);
  // Only entry 2 has this slot filled, so the swap must also carry the emptiness of entry 1
  // across.
  CardData(2, SlotAutoReply, PartName) = u"X-JPGSH-AAMAIL"_qs;
  SwapEntries(1, 2);
  EXPECT_EQ(Tag(1), u"b");
  EXPECT_EQ(MemoryNo(1), u"11");
  EXPECT_EQ(CardData(1, SlotAutoReply, PartName), u"X-JPGSH-AAMAIL");
  EXPECT_TRUE(CardData(2, SlotAutoReply, PartName).isEmpty());
  EXPECT_EQ(CardData(2, SlotRingFileInd2, PartValue), u"a-ring");
}

TEST_F(ListOpsTest, RenumberPassesOverMarkedAnd9999AndKeptNumbers) {
  Put(1, u"A"_qs, u"5"_qs);
  Put(2, u"B"_qs, u"7"_qs);
  Mark(2);
  Put(3, u"C"_qs, u"9999"_qs);
  Put(4, u"D"_qs, u"3"_qs);
  // A gets the start, 6. The next number, 7, is kept by the marked B and therefore skipped, so D
  // gets 8. C keeps 9999 and uses up no number.
  RenumberMemoryNumbers(u"6"_qs);
  EXPECT_EQ(MemoryNo(1), u"6");
  EXPECT_EQ(MemoryNo(2), u"7");
  EXPECT_EQ(MemoryNo(3), u"9999");
  EXPECT_EQ(MemoryNo(4), u"8");
}

TEST_F(ListOpsTest, RenumberCases) {
  struct Case {
    const char* what;
    std::vector<const char16_t*> before;  // memory numbers; a leading "*" marks the entry
    const char16_t* start;
    std::vector<const char16_t*> after;
  };
  // In the first case the marked entry keeps "07", which differs as text from "7", so 7 is still
  // free for the next entry. In the second, "010" is written as given, but counting on from it
  // gives plain 11.
  const Case cases[] = {
      {"kept numbers compare as texts", {u"*07", u"1", u"2"}, u"7", {u"07", u"7", u"8"}},
      {"the start keeps its own text", {u"1", u"2", u"3"}, u"010", {u"010", u"11", u"12"}},
      {"an exponent start counts on as a plain number", {u"1", u"2"}, u"1e1", {u"1e1", u"11"}},
      {"9999 after rounding down stays", {u"9999.5", u"4"}, u"1", {u"9999.5", u"1"}},
      {"a number that is not one is renumbered", {u"abc", u"4"}, u"1", {u"1", u"2"}},
      {"no upper limit", {u"1", u"2", u"3"}, u"998", {u"998", u"999", u"1000"}},
      {"a fractional start", {u"1", u"2"}, u"6.5", {u"6.5", u"7.5"}},
      {"the walk ends at the first entry without a number", {u"5", u"", u"8"}, u"10", {u"10", u"", u"8"}},
  };
  for (const Case& c : cases) {
    // The cases differ in length, so entries left from a longer one would be renumbered too.
    ResetSharedState();
    int e = 1;
    for (const char16_t* b : c.before) {
      QString no = QString::fromUtf16(b);
      // The leading star is only notation of the table: it is cut from the number and becomes the
      // mark in the next line.
      Put(e, u"x"_qs, no.startsWith(u'*') ? no.mid(1) : no);
      CardData(e, SlotRenumberMark, PartValue) = no.startsWith(u'*') ? u"*"_qs : QString();
      ++e;
    }
    RenumberMemoryNumbers(QString::fromUtf16(c.start));
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(MemoryNo(static_cast<int>(i) + 1), QString::fromUtf16(c.after[i])) << c.what << ", entry " << i + 1;
    }
  }
}

TEST_F(ListOpsTest, RenumberKeepsNumbersOfMarkedEntriesBeyondTheList) {
  Put(1, u"a"_qs, u"1"_qs);
  Put(3, u"stray"_qs, u"10"_qs);
  Mark(3);
  // Entry 2 is empty, so the list ends after entry 1. The marked entry 3 behind it still keeps 10,
  // and entry 1 has to take 11.
  RenumberMemoryNumbers(u"10"_qs);
  EXPECT_EQ(MemoryNo(1), u"11");
  EXPECT_EQ(MemoryNo(3), u"10");
}

TEST_F(ListOpsTest, RenumberStartMustBeANumberThatCanCountUp) {
  EXPECT_TRUE(IsRenumberStart(u"10"));
  EXPECT_TRUE(IsRenumberStart(u"-3"));
  // Fifteen nines are the largest start accepted here; one more, 1e15, is refused.
  EXPECT_TRUE(IsRenumberStart(u"999999999999999"));
  EXPECT_FALSE(IsRenumberStart(u"1e15"));
  EXPECT_FALSE(IsRenumberStart(u"abc"));
  EXPECT_FALSE(IsRenumberStart(u""));
  // The start is checked even though the store is empty and there is nothing to renumber.
  EXPECT_THROW(RenumberMemoryNumbers(u"abc"_qs), RuntimeError);
  // Counting from the largest start cannot hang on a kept number.
  Put(1, u"a"_qs, u"1"_qs);
  Put(2, u"b"_qs, u"999999999999999"_qs);
  Mark(2);
  // The start is kept by entry 2, so entry 1 gets the next number, 10 to the power of 15, which is
  // written in exponent form.
  RenumberMemoryNumbers(u"999999999999999"_qs);
  EXPECT_EQ(MemoryNo(1), u"1E+15");
}

}  // namespace
