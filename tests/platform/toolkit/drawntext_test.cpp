// How much of a long value is drawn: cut on a character, never inside a
// surrogate pair; messages keep their own words around a long quoted value.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "drawntext.h"

namespace {

// Checks how long values are shortened for drawing. DrawnText keeps the start of a value, while
// DrawnMessage keeps both ends and puts an ellipsis in place of the middle, by characters and by
// lines. The tests place surrogate pairs and line breaks around the cuts, because half a pair is
// not a valid character.
const QString kPair = QStringLiteral(u"\U0001F600");  // one character, two units

TEST(DrawnTextTest, ShortTextsAreDrawnAsTheyAre) {
  // Exactly at the limit, the longest text that must come back uncut.
  const QString s(MaxDrawnChars, u'a');
  EXPECT_EQ(DrawnText(s), s);
  EXPECT_EQ(DrawnText({}), u"");
}

TEST(DrawnTextTest, LongTextsAreCutOnACharacter) {
  struct Case {
    const char* what;
    QString text;
    qsizetype drawn;
  };
  // One short of the limit, so a pair added here has its first half in the last drawn place and
  // its second half beyond it. The whole pair is dropped and the result is one unit shorter than
  // the limit.
  const QString a4095(MaxDrawnChars - 1, u'a');
  const Case cases[] = {
      {"plain", QString(MaxDrawnChars + 1, u'x'), MaxDrawnChars},
      {"a pair across the cut", a4095 + kPair + u"tail"_qs, MaxDrawnChars - 1},
      {"a pair just before the cut", QString(MaxDrawnChars - 2, u'a') + kPair + u"tail"_qs, MaxDrawnChars},
      {"a pair just after the cut", QString(MaxDrawnChars, u'a') + kPair, MaxDrawnChars},
      {"megabytes", QString(4 << 20, u'名'), MaxDrawnChars},
  };
  for (const Case& c : cases) {
    const QString d = DrawnText(c.text);
    EXPECT_EQ(d.size(), c.drawn) << c.what;
    EXPECT_TRUE(c.text.startsWith(d)) << c.what;
    EXPECT_FALSE(d.back().isHighSurrogate()) << c.what;
  }
}

TEST(DrawnTextTest, MessagesKeepTheirWordsAroundALongValue) {
  const QString value = QString(5000, u'1') + kPair + QString(5000, u'2');
  const QString question = u"ﾒﾓﾘNo. "_qs + value + u" は既に使用されています。\r上書きしますか？"_qs;
  const QString drawn = DrawnMessage(question);
  EXPECT_LT(drawn.size(), 600);
  EXPECT_TRUE(drawn.startsWith(u"ﾒﾓﾘNo. 111")) << drawn.left(20).toStdString();
  EXPECT_TRUE(drawn.endsWith(u"222 は既に使用されています。\r上書きしますか？")) << drawn.right(40).toStdString();
  EXPECT_TRUE(drawn.contains(u"1…2"));
  for (const QChar c : drawn) EXPECT_FALSE(c.isSurrogate()) << "the pair lay in the cut middle";

  // A cut next to a pair keeps it whole or drops it whole, at either end.
  for (qsizetype pad = 250; pad <= 258; ++pad) {
    const QString line = QString(pad, u'a') + kPair + QString(1000, u'b') + kPair + QString(pad, u'c');
    const QString d = DrawnMessage(line, 512);
    EXPECT_LE(d.size(), 512) << pad;
    for (qsizetype i = 0; i < d.size(); ++i) {
      if (d[i].isHighSurrogate()) {
        EXPECT_TRUE(i + 1 < d.size() && d[i + 1].isLowSurrogate()) << pad;
      }
      if (d[i].isLowSurrogate()) {
        EXPECT_TRUE(i > 0 && d[i - 1].isHighSurrogate()) << pad;
      }
    }
  }

  // Short enough to stay as it is, with its trailing spaces, line break and surrogate pair.
  const QString ordinary = u"変換できない文字がありました．．．　　\r【𠀋】"_qs;
  EXPECT_EQ(DrawnMessage(ordinary), ordinary);
}

TEST(DrawnTextTest, MessagesOfManyLinesKeepTheFirstAndTheLast) {
  QString text;
  for (int i = 1; i <= 100; ++i) text += QString::number(i) + (i % 2 ? u"\r\n"_qs : u"\r"_qs);
  text += u"よろしいですか？"_qs;
  // "\r\n" has to be tried before "\r", or each CR LF would leave a "\n" at the start of the next
  // line.
  const QStringList lines = DrawnMessage(text, 512, 40).split(QRegularExpression(u"\r\n|\r"_qs));
  // Of 101 lines, 40 are drawn: the first 20, the ellipsis and the last 19, which are 83 to 100
  // and the question.
  ASSERT_EQ(lines.size(), 40);
  EXPECT_EQ(lines[0], u"1");
  EXPECT_EQ(lines[19], u"20");
  EXPECT_EQ(lines[20], u"…");
  EXPECT_EQ(lines[21], u"83");
  EXPECT_EQ(lines[39], u"よろしいですか？");

  // A value of millions of line breaks draws as few lines.
  const QString breaks = u"先頭"_qs + QString(4 << 20, u'\r') + u"末尾"_qs;
  const QString drawn = DrawnMessage(breaks);
  EXPECT_LE(drawn.count(u'\r'), 40);
  EXPECT_TRUE(drawn.startsWith(u"先頭\r"));
  EXPECT_TRUE(drawn.endsWith(u"\r末尾"));
}

}  // namespace
