/*
 * Checks the grid search from the inside out: whether one cell matches a query, which columns a
 * chosen column stands for, and which rows are found. The row search gets its cell texts through a
 * callback, so a small map can stand in for a grid here.
 */
#include <gtest/gtest.h>

#include <QString>
#include <map>

#include "gridsearch.h"

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

TEST(GridSearchTest, MatchesIgnoringLetterCaseOnly) {
  const struct {
    const char16_t* cell;
    const char16_t* query;
    bool partial;
    bool exact;
  } cases[] = {
      {u"Taro", u"taro", true, true},
      {u"TARO", u"taro", true, true},
      {u"Yamataro", u"taro", true, false},
      {u"taro", u"Yamataro", false, false},
      {u"ｱ", u"ア", false, false},    // half-width and full-width katakana differ
      {u"あ", u"ア", false, false},    // hiragana and katakana differ
      {u"ＡＢＣ", u"ａｂｃ", true, true},  // full-width letters have case too
      {u"ABC", u"ａｂｃ", false, false},  // but not the width
      {u"1:ｸﾞﾙｰﾌﾟ1", u"1:", true, false},
      {u"1:ｸﾞﾙｰﾌﾟ1", u"1:ｸﾞﾙｰﾌﾟ1", true, true},
      {u"ON", u"on", true, true},
      {u"", u"a", false, false},
      {u"a.b*c", u".", true, false},  // no pattern characters
      {u"a.b*c", u"*", true, false},
  };
  // Each pair runs in both modes, since a text inside a longer cell matches only partially.
  for (const auto& c : cases) {
    EXPECT_EQ(CellMatches(S(c.cell), S(c.query), MatchMode::Partial), c.partial) << S(c.cell).toStdString();
    EXPECT_EQ(CellMatches(S(c.cell), S(c.query), MatchMode::Exact), c.exact) << S(c.cell).toStdString();
  }
}

TEST(GridSearchTest, PhoneAndMailColumnsAreSearchedTogether) {
  EXPECT_EQ(SearchColumns(0), std::vector<int>{0});
  EXPECT_EQ(SearchColumns(4), std::vector<int>{4});
  // Any column of a group brings in the whole group, always in ascending order.
  for (int c : {5, 6, 7}) EXPECT_EQ(SearchColumns(c), (std::vector<int>{5, 6, 7}));
  for (int c : {8, 9, 10}) EXPECT_EQ(SearchColumns(c), (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(SearchColumns(12), std::vector<int>{12});
  EXPECT_TRUE(SearchColumns(-1).empty());
  EXPECT_TRUE(SearchColumns(13).empty());
}

TEST(GridSearchTest, FindsRowsBelowTheHeaderInOrder) {
  std::map<std::pair<int, int>, QString> cells{
      {{0, 6}, u"電話番号2"_qs}, {{1, 5}, u"0311"_qs}, {{2, 7}, u"0311"_qs},
      {{3, 6}, u"0311"_qs},     {{4, 3}, u"0311"_qs}, {{5, 5}, u"9999"_qs},
  };
  // A cell absent from the map reads as empty, so only the cells that matter are listed.
  const auto text = [&](int r, int c) {
    const auto it = cells.find({r, c});
    return it == cells.end() ? QString() : it->second;
  };
  // Column 6 stands for 5, 6 and 7, so rows 1, 2 and 3 each match in a different column. Row 4 has
  // the text only in column 3, which is outside the group.
  EXPECT_EQ(FindGridRows(6, 6, u"0311"_qs, MatchMode::Partial, text), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(FindGridRows(6, 3, u"0311"_qs, MatchMode::Exact, text), (std::vector<int>{4}));
  EXPECT_TRUE(FindGridRows(6, 6, u"電話"_qs, MatchMode::Partial, text).empty());  // not the header
  // An empty query finds no row, although every text contains the empty text.
  EXPECT_TRUE(FindGridRows(6, 6, QString(), MatchMode::Partial, text).empty());
  EXPECT_TRUE(FindGridRows(2, 1, u"x"_qs, MatchMode::Partial, text).empty());
}

}  // namespace
