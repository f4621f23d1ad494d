/*
 * Checks how two sort keys compare and how whole entries of the shared card store are reordered by
 * such a key. The comparison is tested alone first, for its order and its consistency, because the
 * sort tests rely on both. The sort tests then write entries into the store, call the sort with a
 * key code and read the columns back. As the store is global state, it is reset around each test.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <random>

#include "entrysort.h"
#include "runtime_error.h"
#include "store.h"

namespace {

class EntrySortTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSharedState(); }
  void TearDown() override { ResetSharedState(); }

  // Entries 1.. with the given memory numbers; each carries its original
  // position in its name so that tests can follow it.
  static void PutMemoryNumbers(const QStringList& numbers) {
    // List index i goes to entry i + 1, because entries count from 1. Slots other than the name
    // and the memory number stay as they were, so a test may add its own parts afterwards.
    for (int i = 0; i < numbers.size(); ++i) {
      const int e = i + 1;
      CardData(e, SlotName, PartName) = u"N"_qs;
      CardData(e, SlotName, PartValue) = u"e"_qs + QString::number(e);
      CardData(e, SlotMemoryNo, PartValue) = numbers[i];
    }
  }
  static QStringList Column(int count, int slot) {
    QStringList out;
    for (int e = 1; e <= count; ++e) out << CardData(e, slot, PartValue);
    return out;
  }
};

// One integer names both the slot and the part to sort by, and it is computed at compile time.
constexpr int kMemoryNo = SortKeyCode(SlotMemoryNo, PartValue);

TEST_F(EntrySortTest, KeyOrder) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  // Each row gives the sign for (a, b). "1e3" is read as 1000 and so follows 999. "03-1234-5678"
  // is no number because of its inner hyphens, so the all-digit "0312345678" comes before it.
  const Case cases[] = {
      {u"9", u"10", -1},          // numbers by value, not by text
      {u"100", u"9999", -1},
      {u"10", u"10.0", 0},        // equal values
      {u" 5", u"5", 0},           // blanks around a number
      {u"-1", u"0", -1},
      {u"1e3", u"999", 1},
      {u"9", u"1a", -1},          // a number comes before a text
      {u"0312345678", u"03-1234-5678", -1},
      {u"", u"0", 1},             // the empty key is a text
      {u"", u"a", -1},            // and the smallest text
      {u"A", u"a", -1},           // case-sensitive
      {u"PRIVATE", u"PUBLIC", -1},
      {u"*", u"", 1},
      {u"ｱ", u"ア", 1},           // half-width kana after full-width: code units, no width folding
      {u"abc", u"abc", 0},
  };
  for (const Case& c : cases) {
    // The result must be exactly -1, 0 or 1, as it is compared with the sign itself and not just
    // tested for being below or above zero.
    EXPECT_EQ(CompareSortKeys(c.a, c.b), c.sign) << QString::fromUtf16(c.a).toStdString() << " vs "
                                                 << QString::fromUtf16(c.b).toStdString();
    // Swapping the arguments must flip the sign, and equal keys must stay equal both ways.
    EXPECT_EQ(CompareSortKeys(c.b, c.a), -c.sign);
  }
}

// A mixed column must still be ordered consistently, or a sort could lose or
// duplicate entries.
TEST_F(EntrySortTest, KeyOrderIsTransitive) {
  // The pool mixes numbers, texts, the empty key and three spellings of ten. Comparing mixed pairs
  // as plain text would make a circle: 9 < 10 by value, "10" < "1a" and "1a" < "9" by text.
  // Putting numbers before texts breaks it.
  const QStringList pool = {u"9"_qs,  u"10"_qs, u"1a"_qs, u""_qs,   u" 10"_qs, u"a"_qs,  u"B"_qs,
                            u"-2"_qs, u"1e1"_qs, u"10.5"_qs, u"x9"_qs, u"0"_qs,  u"ｶ"_qs, u"カ"_qs};
  for (const QString& a : pool) {
    EXPECT_EQ(CompareSortKeys(a, a), 0);
    for (const QString& b : pool) {
      for (const QString& c : pool) {
        if (CompareSortKeys(a, b) <= 0 && CompareSortKeys(b, c) <= 0) {
          EXPECT_LE(CompareSortKeys(a, c), 0) << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
        }
      }
    }
  }
}

TEST_F(EntrySortTest, NumbersSortAsNumbersBothWays) {
  PutMemoryNumbers({u"100"_qs, u"9999"_qs, u"9"_qs, u"10"_qs});
  SortEntries(4, kMemoryNo, false);
  EXPECT_EQ(Column(4, SlotMemoryNo), (QStringList{u"9"_qs, u"10"_qs, u"100"_qs, u"9999"_qs}));
  // This sort starts from the ascending result, so it has to turn the whole list round.
  SortEntries(4, kMemoryNo, true);
  EXPECT_EQ(Column(4, SlotMemoryNo), (QStringList{u"9999"_qs, u"100"_qs, u"10"_qs, u"9"_qs}));
}

TEST_F(EntrySortTest, EqualKeysKeepTheirOrderInEitherDirection) {
  // Entries 1, 3 and 5 share the value 2, entries 2 and 4 the value 1. Descending order must give
  // e1 e3 e5 e2 e4; merely reversing the ascending result would give e5 e3 e1 e4 e2.
  PutMemoryNumbers({u"2"_qs, u"1"_qs, u"2"_qs, u"1"_qs, u"2.0"_qs});
  SortEntries(5, kMemoryNo, false);
  EXPECT_EQ(Column(5, SlotName), (QStringList{u"e2"_qs, u"e4"_qs, u"e1"_qs, u"e3"_qs, u"e5"_qs}));
  // Filled again so that the second sort also starts from e1 to e5 and not from the first result.
  PutMemoryNumbers({u"2"_qs, u"1"_qs, u"2"_qs, u"1"_qs, u"2.0"_qs});
  SortEntries(5, kMemoryNo, true);
  EXPECT_EQ(Column(5, SlotName), (QStringList{u"e1"_qs, u"e3"_qs, u"e5"_qs, u"e2"_qs, u"e4"_qs}));
}

TEST_F(EntrySortTest, WholeEntriesMoveAndOnlyTheFirstCountTakePart) {
  // Entry 4 has the smallest key and would come first if it took part. The count of 3 keeps it in
  // place.
  PutMemoryNumbers({u"3"_qs, u"1"_qs, u"2"_qs, u"0"_qs});
  CardData(1, SlotRenumberMark, PartValue) = u"*"_qs;
  CardData(1, SlotTel1, PartParams) = u"CELL"_qs;
  CardData(1, SlotMailVibNoSky3, PartValue) = u"ON;2"_qs;
  SortEntries(3, kMemoryNo, false);
  EXPECT_EQ(Column(4, SlotMemoryNo), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"0"_qs}));
  EXPECT_EQ(CardData(3, SlotRenumberMark, PartValue), u"*");
  EXPECT_EQ(CardData(3, SlotTel1, PartParams), u"CELL");
  EXPECT_EQ(CardData(3, SlotMailVibNoSky3, PartValue), u"ON;2");
  // Entry 1 now holds the former entry 2, which had no mark, so the mark must have moved and not
  // been copied.
  EXPECT_TRUE(CardData(1, SlotRenumberMark, PartValue).isEmpty());
}

TEST_F(EntrySortTest, AFullMixedStoreIsReorderedWithoutLossOrDuplicates) {
  // The fixed seed gives the same keys on every run. Only eight different keys are spread over the
  // full store, so there are many ties.
  std::mt19937 rng(7);
  const QStringList pool = {u"9"_qs, u"10"_qs, u"1a"_qs, u""_qs, u"03-1111"_qs, u"0311"_qs, u"x"_qs, u"-1"_qs};
  QStringList keys;
  for (int e = 1; e <= MaxCards; ++e) {
    keys << pool[static_cast<int>(rng() % pool.size())];
    CardData(e, SlotName, PartName) = u"N"_qs;
    CardData(e, SlotName, PartValue) = QString::number(e);
    CardData(e, SlotTel1, PartValue) = keys.last();
  }
  for (bool descending : {false, true}) {
    SortEntries(MaxCards, SortKeyCode(SlotTel1, PartValue), descending);
    // One element more than there are entries, so that the entry number is the index and element 0
    // stays unused.
    std::vector<bool> seen(MaxCards + 1, false);
    for (int e = 1; e <= MaxCards; ++e) {
      const int original = CardData(e, SlotName, PartValue).toInt();
      // Among MaxCards entries with no name repeated there is no room for a lost one.
      ASSERT_FALSE(seen[static_cast<std::size_t>(original)]);
      seen[static_cast<std::size_t>(original)] = true;
      EXPECT_EQ(CardData(e, SlotTel1, PartValue), keys[original - 1]);
      if (e > 1) {
        // Comparing neighbours is enough, since the key order is transitive.
        const int c = CompareSortKeys(CardData(e - 1, SlotTel1, PartValue), CardData(e, SlotTel1, PartValue));
        EXPECT_TRUE(descending ? c >= 0 : c <= 0) << "at entry " << e;
      }
    }
  }
  // A key code that is not accepted throws even for a single entry, where there would be nothing
  // to reorder.
  EXPECT_THROW(SortEntries(1, 301, false), RuntimeError);
}

}  // namespace
