#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "csvsplit.h"
#include "numbertext.h"

using namespace Qt::StringLiterals;

namespace {

// In the line column, Q stands for a double quote; columns are separated by "|".
QString Q(QString s) { return s.replace(u'Q', u'"'); }

QStringList Columns(Access_CSV& csv, const QString& line) {
  QStringList out;
  const int n = csv.MaxColNo(line);
  for (int k = 1; k <= n; ++k) out << csv.Col(k, line);
  return out;
}

TEST(AccessCsvTest, SplitsByTheProgramsQuotingRules) {
  struct Row {
    QString line;
    QStringList columns;
  };
  const Row rows[] = {
      {u"ab,cd"_s, {u"ab"_s, u"cd"_s}},
      {u"ab,"_s, {u"ab"_s, u""_s}},
      {u",,"_s, {u""_s, u""_s, u""_s}},
      {u"a,,b"_s, {u"a"_s, u""_s, u"b"_s}},
      {u" a , b "_s, {u" a "_s, u" b "_s}},
      {Q(u"Qa,bQ,c"_s), {u"a,b"_s, u"c"_s}},
      {Q(u"QaQQbQ,c"_s), {Q(u"aQb"_s), u"c"_s}},
      {Q(u"QQQQ,x"_s), {Q(u"Q"_s), u"x"_s}},
      {Q(u"QQ,x"_s), {u""_s, u"x"_s}},
      {Q(u"QabQcd,e"_s), {Q(u"abQcd"_s), u"e"_s}},
      {Q(u"abQc,dQe,f"_s), {Q(u"abc,dQe"_s), u"f"_s}},
      {Q(u"abQcdQ"_s), {u"abcd"_s}},
      {Q(u"Qabc,def"_s), {u"abc,def"_s}},
      {Q(u"QaQ "_s), {Q(u"aQ "_s)}},
      {u"１，２,３"_s, {u"１，２"_s, u"３"_s}},
      // Beyond the table: what the same rules give for lines users' files hold.
      {Q(u"ﾜﾀﾅﾍﾞ QﾏﾘQ,1"_s), {u"ﾜﾀﾅﾍﾞ ﾏﾘ"_s, u"1"_s}},  // a quote inside a field is dropped
      {Q(u"Qa"_s), {u"a"_s}},                      // an unclosed quote keeps the text after it
      {Q(u"aQ"_s), {u"a"_s}},
      {Q(u"Q"_s), {u""_s}},
      {Q(u"x,QaQQ,b"_s), {u"x"_s, Q(u"aQ,b"_s)}},  // the quote state runs on past the comma
      {u"a\nb,c"_s, {u"a\nb"_s, u"c"_s}},          // a line feed is text
      {u"＂a＂,b"_s, {u"＂a＂"_s, u"b"_s}},
  };
  for (const Row& r : rows) {
    Access_CSV csv;
    EXPECT_EQ(Columns(csv, r.line), r.columns) << r.line.toStdString();
  }
}

TEST(AccessCsvTest, ManyColumnsGrowTheRoom) {
  QStringList parts;
  for (int k = 1; k <= 250; ++k) parts << QString::number(k);
  const QString line = parts.join(u',');
  Access_CSV csv;
  EXPECT_EQ(csv.MaxColNo(line), 250);
  for (int k = 1; k <= 250; ++k) ASSERT_EQ(csv.Col(k), QString::number(k));

  parts = parts.mid(0, 101);
  const QString line101 = parts.join(u',');
  EXPECT_EQ(csv.MaxColNo(line101), 101);
  EXPECT_EQ(csv.Col(101), u"101"_s);
  EXPECT_EQ(csv.Col(102), u""_s);  // columns of the longer line before are gone
  csv.SetMaxColNo(250);
  EXPECT_EQ(csv.Col(200), u""_s);
}

TEST(AccessCsvTest, ColumnsOutsideTheCountReadEmpty) {
  Access_CSV csv;
  csv.SetCSV(u"a,b"_s);
  for (int k : {0, -1, -2147483647 - 1, 3, 100, 101, 2147483647}) EXPECT_EQ(csv.Col(k), u""_s) << k;
}

TEST(AccessCsvTest, TheEmptyLine) {
  Access_CSV fresh;
  EXPECT_EQ(fresh.MaxColNo(u""_s), 0);  // same as the line it starts with: not split
  Access_CSV csv;
  EXPECT_EQ(csv.MaxColNo(u"a,b"_s), 2);
  EXPECT_EQ(csv.MaxColNo(u""_s), 1);
  EXPECT_EQ(csv.Col(1), u""_s);
  EXPECT_EQ(csv.Col(2), u""_s);
}

TEST(AccessCsvTest, AGivenLineIsSplitOnlyWhenItDiffers) {
  Access_CSV csv;
  csv.SetCSV(u"a,b,c"_s);
  csv.SetCol(2, u"X"_s);
  EXPECT_EQ(csv.Col(2), u"X"_s);
  // A column edit forgets the line, so the same line is split afresh.
  EXPECT_EQ(csv.Col(2, u"a,b,c"_s), u"b"_s);
  // The rebuilt line becomes the current one: handing it in again does not
  // split it, so the column keeps its text rather than the rebuilt form.
  csv.SetCol(1, u"007"_s);
  const QString rebuilt = csv.CSV();
  EXPECT_EQ(rebuilt, uR"(7,"b","c")"_s);
  EXPECT_EQ(csv.Col(1, rebuilt), u"007"_s);
}

TEST(AccessCsvTest, NoTextStandsForAnOmittedLine) {
  // Whatever a line holds, handing it in splits it; leaving it out keeps the
  // current one.
  Access_CSV csv;
  csv.SetCSV(u"a,b"_s);
  EXPECT_EQ(csv.MaxColNo(), 2);
  EXPECT_EQ(csv.Col(1, u"NullNothingString"_s), u"NullNothingString"_s);
  EXPECT_EQ(csv.MaxColNo(), 1);
  EXPECT_EQ(csv.MaxColNo(u"NullNothingString,x"_s), 2);
}

TEST(AccessCsvTest, ColumnSetter) {
  Access_CSV csv;
  csv.SetCSV(u"a,b"_s);
  csv.SetCol(5, u"e"_s);
  EXPECT_EQ(csv.MaxColNo(), 5);
  EXPECT_EQ(Columns(csv, csv.CSV()), (QStringList{u"a"_s, u"b"_s, u""_s, u""_s, u"e"_s}));

  csv.SetCSV(u"a,b"_s);
  csv.SetCol(0, u"z"_s);
  csv.SetCol(-3, u"z"_s);
  EXPECT_EQ(csv.CSV(), uR"("a","b")"_s);

  // Setting a column to the text it holds keeps the current line.
  Access_CSV same;
  same.SetCSV(u"a,x"_s);
  same.SetMaxColNo(5);
  same.SetCol(1, u"a"_s);
  EXPECT_EQ(same.MaxColNo(u"a,x"_s), 5);
}

TEST(AccessCsvTest, CountSetter) {
  Access_CSV csv;
  csv.SetCSV(u"a,b,c"_s);
  csv.SetMaxColNo(1);
  EXPECT_EQ(csv.MaxColNo(), 1);
  EXPECT_EQ(csv.Col(2), u""_s);
  EXPECT_EQ(csv.CSV(), uR"("a")"_s);
  // Lowering the count forgot the line: the same line is split again.
  csv.SetCSV(u"a,b,c"_s);
  csv.SetMaxColNo(1);
  EXPECT_EQ(csv.MaxColNo(u"a,b,c"_s), 3);

  // Raising it keeps the line as it was.
  Access_CSV up;
  up.SetCSV(u"a,b"_s);
  up.SetMaxColNo(4);
  EXPECT_EQ(up.MaxColNo(u"a,b"_s), 4);
  EXPECT_EQ(up.Col(3), u""_s);

  Access_CSV negative;
  negative.SetCSV(u"a,b"_s);
  negative.SetMaxColNo(-5);
  EXPECT_EQ(negative.MaxColNo(), 0);
  EXPECT_EQ(negative.CSV(), u""_s);
}

TEST(AccessCsvTest, Rebuild) {
  Access_CSV csv;
  EXPECT_EQ(csv.CSV(), u""_s);  // no columns: the line as it stands

  csv.SetCol(1, u"a,b"_s);
  csv.SetCol(2, u"7"_s);
  csv.SetCol(3, u""_s);
  const QString line = csv.CSV();
  EXPECT_EQ(line, uR"("a,b",7,"")"_s);
  EXPECT_EQ(line.size(), 10);

  struct Row {
    QString column, written;
  };
  const Row rows[] = {
      {u"007"_s, u"7"_s},         {u"1.50"_s, u"1.5"_s},      {u" -3 "_s, u"-3"_s},
      {u"+2e3"_s, u"2000"_s},     {u"1e20"_s, u"1E+20"_s},    {u"0.00001"_s, u"1E-05"_s},
      {u"-0"_s, u"0"_s},          {u".5"_s, u"0.5"_s},        {Q(u"aQb"_s), Q(u"QaQQbQ"_s)},
      {Q(u"Q"_s), Q(u"QQQQ"_s)},  {u"1,000"_s, Q(u"Q1,000Q"_s)}, {u"１２"_s, Q(u"Q１２Q"_s)},
      {u"inf"_s, Q(u"QinfQ"_s)},  {u"0x10"_s, Q(u"Q0x10Q"_s)},   {u" "_s, Q(u"Q Q"_s)},
  };
  for (const Row& r : rows) {
    Access_CSV one;
    one.SetCol(1, r.column);
    EXPECT_EQ(one.CSV(), r.written) << r.column.toStdString();
  }
}

TEST(AccessCsvTest, QuoteFieldKinds) {
  EXPECT_EQ(Access_CSV::QuoteField(u"007"_s, 1), uR"("007")"_s);
  EXPECT_EQ(Access_CSV::QuoteField(u"007"_s, 2), u"7"_s);
  EXPECT_EQ(Access_CSV::QuoteField(u"abc"_s, 2), u""_s);
  EXPECT_EQ(Access_CSV::QuoteField(u""_s, 2), u""_s);
  EXPECT_EQ(Access_CSV::QuoteField(u""_s, 0), uR"("")"_s);
  EXPECT_EQ(Access_CSV::QuoteField(u"12"_s, 7), u"12"_s);
}

TEST(NumberTextTest, FifteenSignificantDigits) {
  EXPECT_EQ(NumberToText(0.1 + 0.2), u"0.3"_s);
  EXPECT_EQ(NumberToText(123456789012345.0), u"123456789012345"_s);
  EXPECT_EQ(NumberToText(1e15), u"1E+15"_s);
  EXPECT_EQ(NumberToText(0.0001), u"0.0001"_s);
  EXPECT_EQ(NumberToText(-2.5), u"-2.5"_s);
}

}  // namespace
