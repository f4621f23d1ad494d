/*
 * Feeds byte strings, line lists and fixture files to the vCard reader and compares the outcome
 * with expected values. The first tests check the file-head test and the line splitter alone. The
 * others run a whole reading through a fake coder and a fake view, then look at the result struct,
 * the card store, the group names and what the view recorded. Store and group names are shared
 * state that outlives a reading, so a second Read in the same test finds the entries of the first
 * and may append to them.
 */
#include <QTemporaryDir>
#include <sys/stat.h>

#include "runtime_error.h"
#include "vcard_support.h"

namespace {

// CardData and GroupName live outside the fixture, so they are reset before and after each test;
// coder and view are members, and GoogleTest builds a new fixture object per test. A test that
// wants a second independent reading has to call ResetSharedState and replace view itself.
class VCardReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    // The defaults go in after the reset. GroupDefinitionLines relies on them: groups that no line
    // defines must still show their default names at the end.
    SetDefaultGroupNames();
  }
  void TearDown() override { ResetSharedState(); }

  // Takes the bytes exactly as given, for tests where the line ends or the first bytes matter; the
  // overload below builds the file from separate lines through FileOf.
  VCardReadResult Read(const QByteArray& bytes) { return ReadBytes(bytes, coder, view); }
  VCardReadResult Read(const QStringList& lines) { return ReadBytes(FileOf(lines), coder, view); }

  // Entries count from 1 here, while view.rows counts from 0, so entry 3 is checked against
  // rows[2].
  QString Value(int entry, int slot) { return CardData(entry, slot, PartValue); }
  QString Name(int entry, int slot) { return CardData(entry, slot, PartName); }
  QString Params(int entry, int slot) { return CardData(entry, slot, PartParams); }

  TestCoder coder;
  FakeView view;
};

std::vector<QByteArray> Lines(const QByteArray& bytes) {
  // QBuffer wants a pointer to a modifiable array and does not copy it, so the copy must stay
  // alive as long as the reader uses the buffer.
  QByteArray copy = bytes;
  QBuffer b(&copy);
  b.open(QIODevice::ReadOnly);
  VCardLineReader r(b);
  std::vector<QByteArray> out;
  QByteArray line;
  while (r.Next(line)) out.push_back(line);
  return out;
}

// ---- Pieces -------------------------------------------------------------------

TEST(VCardHead, OnlyACardOrAGroupDefinitionStartsAFile) {
  // A head counts when "BEGIN" or "X-GNO" starts at the first byte and is followed by ":", a line
  // end or nothing. "BEGINX:" and "BEGIN;X" fail on the character after the word, "begin:v" on its
  // case, and a leading blank, line end or byte order mark fails because the word is no longer at
  // the start.
  const struct {
    QByteArray head;
    bool accepted;
  } cases[] = {
      {"BEGIN:V", true},    {"X-GNO:0", true},    {"BEGIN", true},      {"BEGIN\r\n", true},
      {"X-GNO\n", true},    {"BEGIN:", true},     {"", false},          {"\r\nBEGIN", false},
      {"VERSION", false},   {"begin:v", false},   {"BEGINX:", false},   {" BEGIN:", false},
      {"\xEF\xBB\xBF" "BEGIN", false},            {"X-GN:0=", false},   {"BEGIN;X", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsVCardHead(c.head), c.accepted) << c.head.toStdString();
}

TEST(VCardLines, EndAtCrLfLoneCrOrLoneLf) {
  using L = std::vector<QByteArray>;
  EXPECT_EQ(Lines("a\r\nb\r\n"), (L{"a", "b"}));
  EXPECT_EQ(Lines("a\nb\n"), (L{"a", "b"}));
  // A CR without an LF behind it ends a line by itself, so both kinds of end may be mixed in one
  // input.
  EXPECT_EQ(Lines("a\rb\nc"), (L{"a", "b", "c"}));
  // The first CR ends "a"; the second pairs with the LF and ends an empty line. Taking the CRs
  // together would lose that line.
  EXPECT_EQ(Lines("a\r\r\nb"), (L{"a", "", "b"}));
  EXPECT_EQ(Lines("\n\n"), (L{"", ""}));
  // Only CR followed by LF is a pair. LF followed by CR is two ends, which gives the empty line
  // between "a" and "b".
  EXPECT_EQ(Lines("a\n\rb"), (L{"a", "", "b"}));
  // Empty input gives no line at all, not one empty line, and a last line without an end, as in
  // the next check, is still returned.
  EXPECT_EQ(Lines(""), L{});
  EXPECT_EQ(Lines("x"), L{"x"});
}

TEST(VCardLines, LinesLongerThanTheReadBufferAndCrLfAcrossItsEdge) {
  // The reader takes the device in pieces of 64 KiB; a CR at the end of one
  // piece with its LF at the start of the next is still one line end.
  for (const int cut : {64 * 1024 - 2, 64 * 1024 - 1, 64 * 1024, 3 * 64 * 1024 + 7}) {
    // The CR sits at index cut. With 65534 the CR and LF are the last two bytes of the first
    // piece, with 65535 the CR is its last byte and the LF opens the second, and with 65536 both
    // are in the second. The last value makes a line that runs over several pieces.
    const QByteArray first(cut, 'a');
    const auto lines = Lines(first + "\r\nb\r\nc");
    // A pair torn apart at the edge would show up as a fourth, empty line. The assertion also
    // guards the indexing below.
    ASSERT_EQ(lines.size(), 3u) << cut;
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], "c");
  }
}

// ---- A handset's file ----------------------------------------------------------

TEST_F(VCardReaderTest, Sh53FileFillsStoreGroupsAndGrid) {
  const auto r = Read(Fixture(u"sh53.vcf"_s));
  EXPECT_FALSE(r.refused);
  EXPECT_FALSE(r.appended);
  EXPECT_EQ(r.cardsInFile, 3);
  EXPECT_EQ(r.cardsRead, 3);
  // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows as 66.
  EXPECT_EQ(view.progress, (std::vector<std::string>{"33% 1/3", "66% 2/3", "100% 3/3"}));
  // The list was empty, so this is a new reading and "ask", the question about group names, does
  // not occur. Progress is recorded apart from the events.
  EXPECT_EQ(view.events, (std::vector<std::string>{"show", "marks", "refresh", "close"}));
  EXPECT_EQ(view.windowsOpen, 0);
  EXPECT_FALSE(view.hidden);

  EXPECT_EQ(GroupName(0), u"名称なし");
  EXPECT_EQ(GroupName(1), u"家族");
  EXPECT_EQ(GroupName(3), u"会社");
  EXPECT_EQ(GroupName(9), u"ｸﾞﾙｰﾌﾟ9");

  // Entry 1: every kind of slot.
  EXPECT_EQ(Name(1, SlotName), u"N");
  EXPECT_EQ(Params(1, SlotName), u"CHARSET=SHIFT_JIS");
  EXPECT_EQ(Value(1, SlotName), u"山田;太郎");
  // The "N;" inside "X-IRMC-N;" survives here because the property's own name is SOUND. In an N
  // line the same text would be taken out, as PropertyLinesSplitAtTheFirstColonAndTheirOwnName
  // shows.
  EXPECT_EQ(Params(1, SlotKana), u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE");
  EXPECT_EQ(Value(1, SlotKana), u"ﾔﾏﾀﾞ;ﾀﾛｳ");
  EXPECT_EQ(Params(1, SlotTel1), u"VOICE;HOME");
  EXPECT_EQ(Value(1, SlotTel2), u"09012345678");
  EXPECT_EQ(Params(1, SlotTel3), u"VOICE;WORK");
  EXPECT_EQ(Value(1, SlotMail2), u"taro@jp-t.ne.jp");
  EXPECT_EQ(Value(1, SlotGroupNo), u"1");
  EXPECT_EQ(Value(1, SlotGroupName), u"=89=C6=91=B0") << "kept coded, as read";
  EXPECT_EQ(Value(1, SlotMemoryNo), u"10");
  EXPECT_EQ(Value(1, SlotRingFile), u"ON;1;song.mid");
  EXPECT_EQ(Name(1, SlotRingFileInd1), u"X-JPGSH-IND-RING-FILE");
  EXPECT_EQ(Value(1, SlotMailRingFile), u"ON;1;mail.mid;10");
  EXPECT_EQ(Value(1, SlotPictFile), u"ON;1;photo.jpg");
  EXPECT_EQ(Name(1, SlotPersonal), u"X-JPGSH-PERSONAL");
  EXPECT_EQ(Value(1, SlotPersonal), u"誕生日は5月");
  EXPECT_EQ(Name(1, SlotRenumberMark), u"RENUMBER");
  EXPECT_EQ(Value(1, SlotRenumberMark), u"");

  // Entry 2: a secret entry; entry 3: a family of three, a value with colons.
  EXPECT_EQ(Value(2, SlotClass), u"PRIVATE");
  EXPECT_EQ(Value(2, SlotKana), u"ﾋﾐﾂ ﾊﾅｺ");
  EXPECT_EQ(Value(2, SlotRingFile), u"ON;1;tone.mmf.HUF");
  EXPECT_EQ(Value(3, SlotRingFileInd1), u"ON;1;a.mid");
  EXPECT_EQ(Value(3, SlotRingFileInd3), u"ON;1;c.mid");
  EXPECT_EQ(Value(3, SlotMailRingFileSky1), u"ON;1;sky.mid;10");
  EXPECT_EQ(Value(3, SlotPersonal), u"営業時間 9:00-17:00");
  EXPECT_EQ(Value(3, SlotAddress), u";;東京都千代田区1-1;;;;");
  // An entry exists for the list when its name part is set, so this marks the end of the list
  // after three cards.
  EXPECT_FALSE(CardData.HasName(4));

  ASSERT_EQ(view.rows.size(), 3u);
  EXPECT_EQ(view.rows[0][1], u"10");
  EXPECT_EQ(view.rows[0][2], u"1:家族");
  EXPECT_EQ(view.rows[0][4], u"ﾔﾏﾀﾞ;ﾀﾛｳ");
  // Column 11 reads ON for the entry whose class is PRIVATE.
  EXPECT_EQ(view.rows[1][11], u"ON");
  EXPECT_EQ(view.rows[2][1], u"9999");
}

TEST_F(VCardReaderTest, HandsetFoldsPrefixesAndLowerCaseEscapes) {
  Read(Fixture(u"604sh_handset.vcf"_s));
  // Group definitions folded after "=", continued with blanks.
  EXPECT_EQ(GroupName(1), u"家族");
  EXPECT_EQ(GroupName(3), u"会社");
  EXPECT_EQ(GroupName(2), u"友人");
  // The 603SH/604SH names are kept under the program's names.
  EXPECT_EQ(Name(1, SlotMemoryNo), u"X-JPG-MDNO");
  EXPECT_EQ(Value(1, SlotMemoryNo), u"30");
  EXPECT_EQ(Name(1, SlotOwner), u"X-JPG-OWNER");
  EXPECT_EQ(Name(1, SlotAutoReply), u"X-JPGSH-AAMAIL");
  EXPECT_EQ(Value(1, SlotAutoReply), u"ON");
  EXPECT_EQ(Name(1, SlotAutoReplyInd2), u"X-JPGSH-IND-AAMAIL");
  EXPECT_EQ(Value(1, SlotAutoReplyInd2), u"ON");
  EXPECT_EQ(Name(1, SlotPictFile), u"X-JPGSH-PICT-FILE");
  EXPECT_EQ(Value(1, SlotMailRingFile), u"ON;1;chime.mid;15");
  // A reading folded over two lines and a note over three.
  EXPECT_EQ(Value(1, SlotKana), u"ﾀｶﾊｼ;ｹﾝ");
  EXPECT_EQ(Name(1, SlotPersonal), u"NOTE");
  EXPECT_EQ(Value(1, SlotPersonal), u"2006年4月入社");
  EXPECT_EQ(Value(2, SlotAutoReplySky1), u"ON");
  EXPECT_EQ(view.rows.size(), 2u);
}

TEST_F(VCardReaderTest, LfOnlyAndLoneCrFilesReadLikeCrLf) {
  const QByteArray crlf = Fixture(u"sh53.vcf"_s);
  Read(crlf);
  // Copied, because view is replaced in the loop before the comparison.
  const std::vector<QStringList> expected = view.rows;
  const QStringList groups = {GroupName(1), GroupName(2), GroupName(3)};
  for (const char* eol : {"\n", "\r"}) {
    ResetSharedState();
    // ResetSharedState does not touch the view, so the rows and events of the previous reading go
    // away only with a new FakeView.
    view = FakeView();
    QByteArray other = crlf;
    other.replace("\r\n", eol);
    const auto r = Read(other);
    EXPECT_EQ(r.cardsRead, 3) << eol;
    EXPECT_EQ(view.rows, expected);
    EXPECT_EQ((QStringList{GroupName(1), GroupName(2), GroupName(3)}), groups);
    EXPECT_EQ(Value(1, SlotPictFile), u"ON;1;photo.jpg");
  }
}

TEST_F(VCardReaderTest, FilesThatAreNoVCardAreRefusedAndChangeNothing) {
  CardData(1, SlotName, PartName) = u"N"_s;
  CardData(1, SlotMemoryNo, PartValue) = u"10"_s;
  // Puts one filled row into the grid, so that a refusal which cleared the list or the store would
  // be noticed below.
  view.ShowEntries(1);
  GroupName(1) = u"元"_s;
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("\r\nBEGIN:VCARD\r\nN:a\r\nEND:VCARD\r\n"), QByteArray("VERSION:2.1\r\n"),
        QByteArray("\xEF\xBB\xBF" "BEGIN:VCARD\r\nN:a\r\nEND:VCARD\r\n")}) {
    view.events.clear();
    const auto r = Read(bytes);
    EXPECT_TRUE(r.refused);
    // Neither "marks" nor "refresh" occurs: the reading ends before it touches the entries. The
    // second input holds a complete card, yet its leading empty line is enough to refuse it.
    EXPECT_EQ(view.events, (std::vector<std::string>{"show", "refuse", "close"}));
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(Value(1, SlotMemoryNo), u"10");
    EXPECT_EQ(GroupName(1), u"元");
  }
}

// ---- Line rules -----------------------------------------------------------------

TEST_F(VCardReaderTest, PropertyLinesSplitAtTheFirstColonAndTheirOwnName) {
  Read(QStringList{
      u"BEGIN:VCARD"_s,
      u"N;X-IRMC-N;CHARSET=SHIFT_JIS:a:b:c"_s,  // every "N;" goes from the parameters
      u"TEL:0311112222"_s,                     // no parameters
      u"EMAIL;INTERNET"_s,                     // no ":": an empty value
      u"FN:dropped"_s,
      u"X-CLASS:PUBLIC"_s,
      u"X-CLASS:PRIVATE"_s,  // a later line of the same name wins
      u"X-JPG-MDNO:10"_s,
      u"END:VCARD"_s,
  });
  // The head up to the first colon is "N;X-IRMC-N;CHARSET=SHIFT_JIS". Taking out "N;" in both
  // places leaves "X-IRMC-" and "CHARSET=SHIFT_JIS" joined together.
  EXPECT_EQ(Params(1, SlotName), u"X-IRMC-CHARSET=SHIFT_JIS");
  EXPECT_EQ(Value(1, SlotName), u"a:b:c");
  EXPECT_EQ(Params(1, SlotTel1), u"");
  EXPECT_EQ(Name(1, SlotMail1), u"EMAIL");
  EXPECT_EQ(Params(1, SlotMail1), u"INTERNET");
  EXPECT_EQ(Value(1, SlotMail1), u"");
  EXPECT_EQ(Value(1, SlotClass), u"PRIVATE");
}

TEST_F(VCardReaderTest, FourthTelMailAndFamilyLinesAreDropped) {
  QStringList lines = {u"BEGIN:VCARD"_s, u"N:a"_s};
  // Each value carries its own number, so the checks show that the first three lines were kept and
  // the fourth did not overwrite the third.
  for (int i = 1; i <= 4; ++i) {
    lines << u"TEL:%1"_s.arg(i) << u"EMAIL:m%1"_s.arg(i) << u"X-JPGSH-IND-VIB-NO:ON;%1"_s.arg(i);
  }
  lines << u"END:VCARD"_s << u"BEGIN:VCARD"_s << u"N:b"_s << u"TEL:5"_s << u"END:VCARD"_s;
  Read(lines);
  EXPECT_EQ(Value(1, SlotTel3), u"3");
  EXPECT_EQ(Value(1, SlotMail3), u"m3");
  EXPECT_EQ(Value(1, SlotVibNoInd3), u"ON;3");
  EXPECT_EQ(Value(1, SlotRingFile), u"") << "nothing spills into the next slot";
  EXPECT_EQ(Value(2, SlotTel1), u"5") << "the counts start again at BEGIN";
}

TEST_F(VCardReaderTest, FoldedValues) {
  Read(QStringList{
      u"BEGIN:VCARD"_s, u"N:a"_s,
      // SOUND: one more line, its first blank removed; a third is a line of its own.
      u"SOUND;X-IRMC-N:=B1=B2="_s, u" =B3 =B4="_s, u"TEL:0311112222"_s,
      // NOTE: joined while the value ends with "=", blanks kept.
      u"NOTE;ENCODING=QUOTED-PRINTABLE:=41="_s, u"  =42="_s, u" =43"_s,
      u"END:VCARD"_s,
      u"BEGIN:VCARD"_s, u"N:b"_s,
      // The personal data has its value after its own head, up to a second one.
      u"X-JPGSH-PERSONAL:=41X-JPGSH-PERSONAL:=42"_s, u"END:VCARD"_s,
  });
  // The "=" that ends the first line is the fold mark and goes, as does one leading blank of the
  // second: "=B1=B2" and "=B3 =B4=" are joined. The inner blank stays, and the last "=" has no
  // code behind it, so it comes through as text.
  EXPECT_EQ(Value(1, SlotKana), u"ｱｲｳ ｴ=") << "a third line is not joined";
  EXPECT_EQ(Value(1, SlotTel1), u"0311112222");
  // The joined text is "=41  =42 =43": the fold marks are gone, but the two blanks and the one
  // blank that began the folded lines remain between the letters.
  EXPECT_EQ(Value(1, SlotPersonal), u"A  B C");
  EXPECT_EQ(Params(1, SlotPersonal), u"ENCODING=QUOTED-PRINTABLE");
  // Only the text between the two heads, "=41", is decoded; "=42" behind the second head is
  // dropped.
  EXPECT_EQ(Value(2, SlotPersonal), u"A");
}

TEST_F(VCardReaderTest, FoldsAtTheEndOfTheFileKeepWhatWasRead) {
  // There is neither a next line to join nor an END line. The value must still reach the store,
  // without the fold mark at its end.
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"NOTE:=41="_s});
  EXPECT_EQ(Value(1, SlotPersonal), u"A");
  ResetSharedState();
  view = FakeView();
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"SOUND:=B1="_s});
  EXPECT_EQ(Value(1, SlotKana), u"ｱ");
  ResetSharedState();
  view = FakeView();
  Read(QStringList{GroupLine(4, u"=41"_s).chopped(1)});  // wants one more line
  EXPECT_TRUE(GroupName(4).startsWith(u"A"));
  // No card was read, yet the grid has one row. An empty grid keeps a single row, so tests without
  // cards expect 1 here and not 0.
  EXPECT_EQ(view.rows.size(), 1u);
}

TEST_F(VCardReaderTest, PersonalDataWrittenWithParametersOrTheOtherPrefixIsKept) {
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"X-JPGSH-PERSONAL;CHARSET=SHIFT_JIS:=41=42"_s, u"END:VCARD"_s,
                   u"BEGIN:VCARD"_s, u"N:b"_s, u"X-VFGSH-PERSONAL:=43"_s, u"END:VCARD"_s});
  EXPECT_EQ(Value(1, SlotPersonal), u"AB");
  EXPECT_EQ(Params(1, SlotPersonal), u"CHARSET=SHIFT_JIS");
  // The name is stored with the JPGSH prefix whichever of the two the file used, and the value is
  // decoded even though the line names no encoding.
  EXPECT_EQ(Name(2, SlotPersonal), u"X-JPGSH-PERSONAL");
  EXPECT_EQ(Value(2, SlotPersonal), u"C");
}

TEST_F(VCardReaderTest, ToneAndPictureSuffixes) {
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"X-JPGSH-RING-FILE:ON;1;a.___.mid.___"_s,
                   u"X-JPGSH-PICT-FILE:ON;1;a.___b.___c"_s, u"X-JPGSH-IND-RING-FILE:ON;1;x.mid.___"_s,
                   u"END:VCARD"_s});
  // In a ring file every ".___" is taken out, so both marks disappear from "a.___.mid.___".
  EXPECT_EQ(Value(1, SlotRingFile), u"ON;1;a.mid");
  // A picture name is cut at the last ".___", together with what follows: "a.___b.___c" loses
  // ".___c" and keeps the earlier mark.
  EXPECT_EQ(Value(1, SlotPictFile), u"ON;1;a.___b");
  EXPECT_EQ(Value(1, SlotRingFileInd1), u"ON;1;x.mid.___") << "the families are kept as read";
}

// ---- Group definitions ---------------------------------------------------------

TEST_F(VCardReaderTest, GroupDefinitionLines) {
  Read(QStringList{
      GroupLine(1, u"=41"_s),
      // Without the trailer the line takes exactly one more line, blanks removed.
      u"X-GNO:2=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=42"_s,
      u"=4 3"_s,
      // An empty name, as the writer writes it.
      GroupLine(3, QString()),
      // A name beginning with the trailer's head.
      u"X-GNO:4=X-GN;ENCODING=QUOTED-PRINTABLE:=X-GNL;TYPE=OTHER"_s, u"next"_s,
      // Lines that define nothing: no digit after "X-GNO:", no coded name.
      GroupLine(0, u"=41"_s).replace(6, 1, u"x"_s),
      u"X-GNO:5=X-GN;CHARSET=SHIFT_JIS:=41=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:"_s,
      u"BEGIN:VCARD"_s,
      u"N:a"_s,
      GroupLine(6, u"=41"_s),  // inside a card: the entry's group number
      u"END:VCARD"_s,
  });
  EXPECT_EQ(GroupName(1), u"A");
  // The two lines join to "=42=43" once the blank inside "=4 3" is removed, which decodes to "BC".
  EXPECT_EQ(GroupName(2), u"BC");
  EXPECT_EQ(GroupName(3), u"");
  // Group 3 has the complete trailer behind an empty name and becomes empty. Here only the
  // trailer's head matches, and the group gets the no-name text instead of its own default with
  // the 4.
  EXPECT_EQ(GroupName(4), u"名称なし");
  // Index 6 is the digit right after "X-GNO:", so replacing it with "x" leaves a line without a
  // group number and group 0 keeps its default.
  EXPECT_EQ(GroupName(0), u"名称なし");
  EXPECT_EQ(GroupName(5), u"ｸﾞﾙｰﾌﾟ5");
  EXPECT_EQ(GroupName(6), u"ｸﾞﾙｰﾌﾟ6");
  EXPECT_EQ(Name(1, SlotGroupNo), u"X-GNO");
  // Inside a card the line is an ordinary property split at its first colon: everything after the
  // six characters "X-GNO:" is the value, and the group table stays as it was.
  EXPECT_EQ(Value(1, SlotGroupNo), GroupLine(6, u"=41"_s).mid(6));
}

TEST_F(VCardReaderTest, AGroupLineWithoutItsEndSwallowsTheNextLine) {
  Read(QStringList{u"X-GNO:1=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=41"_s, u"BEGIN:VCARD"_s,
                   u"N:a"_s, u"X-GNO:7=X-GN;ENCODING=QUOTED-PRINTABLE:=42=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:"_s,
                   u"END:VCARD"_s});
  // The missing trailer makes the reader join "=41" and "BEGIN:VCARD" before decoding. The card
  // start is lost with it, which is why the later X-GNO line is taken as a definition.
  EXPECT_EQ(GroupName(1), u"ABEGIN:VCARD") << "coded text and the swallowed line";
  EXPECT_EQ(GroupName(7), u"B") << "no BEGIN line was seen, so this still defines a group";
}

TEST_F(VCardReaderTest, AGroupNameThatCannotBeDecodedStaysCoded) {
  coder.failDecodesOf = {u"=ZZ"_s};
  Read(QStringList{GroupLine(2, u"=ZZ"_s)});
  // A failed decode of a group name does not end the reading: Read returns normally and the coded
  // text is kept.
  EXPECT_EQ(GroupName(2), u"=ZZ");
}

// ---- New and add readings ----------------------------------------------------

TEST_F(VCardReaderTest, AddReadingAppendsAfterTheGridAndAsksAboutGroupNames) {
  for (const bool keep : {true, false}) {
    ResetSharedState();
    SetDefaultGroupNames();
    view = FakeView();
    Read(Fixture(u"sh51.vcf"_s));
    ASSERT_EQ(view.rows.size(), 2u);
    // Changed by hand between the readings, so the name now differs from the one in the second
    // file and the answer to the question becomes visible.
    GroupName(2) = u"手で変えた"_s;
    view.events.clear();
    view.keepGroupNames = keep;

    const auto r = Read(Fixture(u"601sh.vcf"_s));
    EXPECT_TRUE(r.appended);
    // "ask" comes before "marks" and "refresh", so the answer is known when the rows are shown.
    // The events of the first reading were cleared above and do not mix in.
    EXPECT_EQ(view.events, (std::vector<std::string>{"show", "ask", "marks", "refresh", "close"}));
    ASSERT_EQ(view.rows.size(), 4u);
    EXPECT_EQ(Value(1, SlotName), u"鈴木;一郎") << "earlier entries stay";
    EXPECT_EQ(Value(3, SlotName), u"佐藤;美咲");
    EXPECT_EQ(Value(4, SlotMemoryNo), u"13");
    EXPECT_EQ(GroupName(2), keep ? u"手で変えた" : u"友人");
    // The grid takes the group name from the current table, so the appended row follows the answer
    // as well.
    EXPECT_EQ(view.rows[2][2], keep ? u"2:手で変えた" : u"2:友人");
  }
}

TEST_F(VCardReaderTest, GroupLinesOnlyChangeNamesAndLeaveTheRows) {
  const QByteArray groupsOnly = FileOf({GroupLine(1, u"=41"_s)});
  Read(groupsOnly);
  EXPECT_EQ(GroupName(1), u"A");
  EXPECT_EQ(view.rows.size(), 1u);
  EXPECT_FALSE(CardData.HasName(1));

  Read(CardsFile(2));
  ASSERT_EQ(view.rows.size(), 2u);
  // Without this the add reading would keep the present names, and the group line could not change
  // group 1 to "B".
  view.keepGroupNames = false;
  const auto r = Read(FileOf({GroupLine(1, u"=42"_s)}));
  EXPECT_TRUE(r.appended);
  EXPECT_EQ(view.rows.size(), 2u) << "the row the add reading appended is removed again";
  EXPECT_EQ(GroupName(1), u"B");
}

TEST_F(VCardReaderTest, ACardIsReadIntoAnEmptiedEntry) {
  // Entry 1 is there without a memory number, so the list counts as empty;
  // entry 3 holds what no list shows.
  for (const int slot : {SlotName, SlotTel3, SlotMail2, SlotPersonal, SlotRingFileInd1, SlotAutoReply}) {
    CardData(1, slot, PartName) = QString::fromUtf16(FindSlot(slot)->propertyName);
    CardData(1, slot, PartValue) = u"old"_s;
  }
  CardData(3, SlotName, PartName) = u"N"_s;
  CardData(3, SlotTel2, PartValue) = u"old"_s;
  CardData(3, SlotRenumberMark, PartValue) = u"*"_s;
  view.ShowEntries(1);

  // The memory number matters for the second half of this test: with it entry 1 counts as filled,
  // so the next Read appends at entry 2 instead of starting over at entry 1.
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:new"_s, u"X-JPGSH-IND-RING-FILE:ON;1;x"_s, u"X-JPG-MDNO:10"_s,
                   u"END:VCARD"_s});
  for (const int slot : {SlotTel3, SlotMail2, SlotPersonal, SlotRingFileInd2, SlotAutoReply}) {
    EXPECT_EQ(Value(1, slot), u"") << slot;
    EXPECT_EQ(Name(1, slot), u"") << slot;
  }
  EXPECT_EQ(Value(1, SlotRingFileInd1), u"ON;1;x") << "the family starts at its first slot";
  EXPECT_EQ(view.rows.size(), 1u) << "nothing behind the file's card shows up";
  // A new reading also empties entries beyond the cards it brings. Otherwise entry 3 would
  // reappear as soon as an entry 2 closed the gap.
  EXPECT_FALSE(CardData.HasName(3));

  // An add reading into entries that hold old values.
  CardData(2, SlotTel3, PartValue) = u"old"_s;
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:second"_s, u"END:VCARD"_s});
  EXPECT_EQ(Value(2, SlotName), u"second");
  EXPECT_EQ(Value(2, SlotTel3), u"");
}

TEST_F(VCardReaderTest, ACardWithoutANameEndsTheGrid) {
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"END:VCARD"_s, u"BEGIN:VCARD"_s, u"TEL:1"_s, u"END:VCARD"_s,
                   u"BEGIN:VCARD"_s, u"N:c"_s, u"END:VCARD"_s});
  // The second card has a telephone number but no N line, so its entry has no name part and the
  // list stops before it.
  EXPECT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(Value(3, SlotName), u"c") << "stored, but behind the end of the list";
}

TEST_F(VCardReaderTest, GroupNumbersOutsideTheTableAreKeptAndShownWithoutAName) {
  Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"X-GNO:12"_s, u"END:VCARD"_s, u"BEGIN:VCARD"_s, u"N:b"_s,
                   u"X-GNO:x"_s, u"END:VCARD"_s, u"BEGIN:VCARD"_s, u"N:c"_s, u"X-GNO:-1"_s, u"END:VCARD"_s,
                   u"BEGIN:VCARD"_s, u"N:d"_s, u"X-GNO:9.5"_s, u"END:VCARD"_s});
  ASSERT_EQ(view.rows.size(), 4u);
  EXPECT_EQ(view.rows[0][2], u"12:");
  EXPECT_EQ(view.rows[1][2], u"x:");
  EXPECT_EQ(view.rows[2][2], u"-1:");
  // The number is cut to 9 to look up the name, while the text in front of the colon stays as the
  // file wrote it. For 12, x and -1 there is no name to look up, and nothing follows the colon.
  EXPECT_EQ(view.rows[3][2], u"9.5:ｸﾞﾙｰﾌﾟ9");
  EXPECT_EQ(Value(1, SlotGroupNo), u"12");
}

// ---- The 1000 entries ------------------------------------------------------------

TEST_F(VCardReaderTest, ThousandCardsFillTheStore) {
  const auto r = Read(CardsFile(1000));
  EXPECT_EQ(r.cardsRead, 1000);
  ASSERT_EQ(view.rows.size(), 1000u);
  // CardsFile numbers its cards from 10 by default, so card 1000 has memory number 10 + 999 =
  // 1009.
  EXPECT_EQ(Value(1000, SlotMemoryNo), u"1009");
  EXPECT_EQ(view.rows[999][3], u"名前1000");
  EXPECT_EQ(view.progress.back(), "100% 1000/1000");
}

TEST_F(VCardReaderTest, TheCardAfterEntryThousandIsNotRead) {
  const auto r = Read(CardsFile(1001));
  // The count of cards in the file covers the one that found no room; cardsRead is lower by
  // exactly that card.
  EXPECT_EQ(r.cardsInFile, 1001);
  EXPECT_EQ(r.cardsRead, 1000);
  ASSERT_EQ(view.rows.size(), 1000u);
  EXPECT_EQ(Value(1000, SlotName), u"名前1000");
  EXPECT_EQ(Name(1000, SlotRenumberMark), u"") << "reading stopped at its END";
}

TEST_F(VCardReaderTest, AnAddReadingStopsAtEntryThousand) {
  Read(CardsFile(998));
  const auto r = Read(CardsFile(5, 2000));
  // Entries 999 and 1000 take cards 2000 and 2001, and the remaining three are left out. The count
  // covers this reading only, not the 998 entries already there.
  EXPECT_EQ(r.cardsRead, 2);
  ASSERT_EQ(view.rows.size(), 1000u);
  EXPECT_EQ(Value(999, SlotName), u"名前2000");
  EXPECT_EQ(Value(1000, SlotName), u"名前2001");
  EXPECT_EQ(Value(998, SlotName), u"名前998");
}

TEST_F(VCardReaderTest, AnAddReadingIntoAFullStoreReadsNothing) {
  Read(CardsFile(1000));
  GroupName(1) = u"そのまま"_s;
  view.events.clear();
  view.keepGroupNames = false;
  const auto r = Read(FileOf({GroupLine(1, u"=41"_s)}) + CardsFile(3, 5000));
  EXPECT_TRUE(r.storeFull);
  EXPECT_FALSE(r.appended);
  // A full store is reported before the group question. The group line at the start of the file is
  // not applied either, although keepGroupNames is false.
  EXPECT_EQ(view.events, (std::vector<std::string>{"show", "full", "close"}));
  EXPECT_EQ(view.rows.size(), 1000u);
  EXPECT_EQ(Value(1000, SlotName), u"名前1000");
  EXPECT_EQ(GroupName(1), u"そのまま");
}

// ---- Failures -----------------------------------------------------------------

TEST_F(VCardReaderTest, AFailureInTheMiddleShowsWhatWasReadAndPutsTheWindowsBack) {
  // The first NOTE is decode number 1 and the second is number 2. The N lines are not coded and do
  // not count, so the failure falls after "N:b" has been stored.
  coder.failAtDecode = 2;
  EXPECT_THROW(Read(QStringList{u"BEGIN:VCARD"_s, u"N:a"_s, u"NOTE:=41"_s, u"END:VCARD"_s, u"BEGIN:VCARD"_s,
                                u"N:b"_s, u"NOTE:=42"_s, u"END:VCARD"_s}),
               std::runtime_error);
  // The exception leaves Read, yet the windows opened for the reading must be closed and the
  // hidden view shown again. The half-read second card still gets its row.
  EXPECT_EQ(view.windowsOpen, 0);
  EXPECT_FALSE(view.hidden);
  ASSERT_EQ(view.rows.size(), 2u);
  EXPECT_EQ(view.rows[1][3], u"b");
}

TEST_F(VCardReaderTest, PathsThatNameNoReadableFile) {
  QTemporaryDir dir;
  for (const QString& path : {QString(), dir.filePath(u"missing.vcf"_s), dir.path()}) {
    view.events.clear();
    // A path that cannot be read throws, whereas a readable file with the wrong head returns with
    // refused set. The window is closed in both cases.
    EXPECT_THROW(ReadVCardFile(path, coder, view), RuntimeError) << path.toStdString();
    EXPECT_EQ(view.events, (std::vector<std::string>{"show", "close"}));
  }
  const QString fifo = dir.filePath(u"pipe.vcf"_s);
  // Opening a FIFO for reading normally blocks until some process opens it for writing. Nobody
  // does here, so a reader that opened the path without checking its type would hang the test run.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_THROW(ReadVCardFile(fifo, coder, view), RuntimeError) << "a pipe is no file and is not waited on";
  // The same view and coder are used again to show that the failed attempts left nothing behind
  // that stops a normal reading.
  const auto r = ReadVCardFile(FixturePath(u"sh51.vcf"_s), coder, view);
  EXPECT_EQ(r.cardsRead, 2);
  EXPECT_EQ(view.windowsOpen, 0);
}

}  // namespace
