/*
 * Fills the card store by hand, has the vCard writer turn it into bytes for a given handset model,
 * and compares the text line by line. The store and the group names are shared state, so the tests
 * reset them or clear the store between cases. Later tests cover values that must make the writer
 * throw and the replacing of a file on disk. The last one sends the fixtures through reader and
 * writer together, so a change on one side that the other does not follow fails there.
 */
#include <QTemporaryDir>

#include "runtime_error.h"
#include "vcard_support.h"
#include "vcardwriter.h"

namespace {

class VCardWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    SetDefaultGroupNames();
  }
  void TearDown() override { ResetSharedState(); }

  // Stores a property into entry 1 (or `entry`) as the reader does.
  static void Set(int slot, const QString& name, const QString& value, const QString& params = {},
                  int entry = 1) {
    CardData(entry, slot, PartName) = name;
    CardData(entry, slot, PartParams) = params;
    CardData(entry, slot, PartValue) = value;
  }

  // The lines written for entry 1, between VERSION and END.
  QStringList EntryLines(const QString& model = u"SH53"_s) {
    // The writer's bytes are Shift_JIS, so they are decoded before the comparison. The ten group
    // lines come first, which puts BEGIN at index 10, VERSION at 11 and the entry's own lines from
    // 12 on.
    const QString text = cp932::ToQString(VCardFileBytes(model, coder));
    QStringList lines = text.split(u"\r\n"_s);
    const qsizetype begin = lines.indexOf(u"VERSION:2.1"_s);
    const qsizetype end = lines.indexOf(u"END:VCARD"_s);
    // Without this check a file with no entry would give mid(0, -1), which in Qt means the whole
    // list, and the group lines would pass for entry lines.
    if (begin < 0 || end < 0) return {u"<no entry>"_s};
    return lines.mid(begin + 1, end - begin - 1);
  }

  TestCoder coder;
};

// Holds the line of group 0 only, whose default name differs in form from the others; the test
// below builds the lines for 1 to 9 in a loop.
const QString kDefaultGroupLines =
    u"X-GNO:0=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=96=BC=8F=CC=82=C8=82=B5"
    u"=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:\r\n"_s;

TEST_F(VCardWriterTest, AnEmptyStoreWritesTheTenGroupLines) {
  const QByteArray bytes = VCardFileBytes(u"SH53"_s, coder);
  QByteArray expected = cp932::FromQString(kDefaultGroupLines);
  for (int n = 1; n <= 9; ++n) {
    expected += "X-GNO:" + QByteArray::number(n) +
                "=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=B8=DE=D9=B0=CC=DF=3" + QByteArray::number(n) +
                "=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:\r\n";
  }
  EXPECT_EQ(bytes, expected);
}

TEST_F(VCardWriterTest, EntriesUpToTheFirstWithoutAPropertyName) {
  Set(SlotName, u"N"_s, QString());  // a name part without a value is an entry
  Set(SlotMemoryNo, u"X-JPG-MDNO"_s, u"9999"_s);
  Set(SlotRenumberMark, u"RENUMBER"_s, u"*"_s);
  // A value without a property name is no entry. It ends the list, so entry 3 is not written
  // although it has a name.
  Set(SlotName, QString(), u"ghost"_s, {}, 2);
  Set(SlotName, u"N"_s, u"after"_s, {}, 3);
  const QString text = cp932::ToQString(VCardFileBytes(u"SH53"_s, coder));
  EXPECT_TRUE(text.endsWith(u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:\r\nX-JPG-MDNO:9999\r\nEND:VCARD\r\n"_s));
  EXPECT_FALSE(text.contains(u"after"));
  EXPECT_FALSE(text.contains(u"RENUMBER"));
  EXPECT_EQ(text.count(u"BEGIN:VCARD"_s), 1);
}

TEST_F(VCardWriterTest, ToneAndPictureSuffixesGoBack) {
  // The ".___" is added when the value starts with "ON;1;" and the file name does not end in
  // ".mmf.HUF" or ".mmf.NON". In a mail tone it goes behind the name and before the next ";", so
  // "ON;1;song.mid;10" becomes "ON;1;song.mid.___;10", and an ending in the field after that does
  // not count. The individual families are written as stored.
  const struct {
    int slot;
    const char16_t* name;
    const char16_t* stored;
    const char16_t* written;
  } cases[] = {
      {SlotPictFile, u"X-JPGSH-PICT-FILE", u"ON;1;photo.jpg", u"ON;1;photo.jpg.___"},
      {SlotPictFile, u"X-JPGSH-PICT-FILE", u"OFF;0;OFF", u"OFF;0;OFF"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;1;song.mid", u"ON;1;song.mid.___"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;1;song.mmf.HUF", u"ON;1;song.mmf.HUF"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;1;song.mmf.NON", u"ON;1;song.mmf.NON"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;2;voice.wav", u"ON;2;voice.wav"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;3;clip.wav", u"ON;3;clip.wav"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;0;03", u"ON;0;03"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"OFF;1;song.mid", u"OFF;1;song.mid"},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;", u"ON;"},
      {SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"ON;1;song.mid;10", u"ON;1;song.mid.___;10"},
      {SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"ON;1;song.mmf.HUF;10", u"ON;1;song.mmf.HUF;10"},
      {SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"ON;1;song.mid;x.mmf.NON", u"ON;1;song.mid.___;x.mmf.NON"},
      {SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"OFF;0;05;10", u"OFF;0;05;10"},
      {SlotRingFileInd1, u"X-JPGSH-IND-RING-FILE", u"ON;1;a.mid", u"ON;1;a.mid"},
  };
  for (const auto& c : cases) {
    // Clears the slot of the previous case, whose line could otherwise stand at index 1. Index 0
    // is the N line, and value(1) gives an empty string, not a crash, if the line is absent.
    CardData.Clear();
    Set(SlotName, u"N"_s, u"a"_s);
    Set(c.slot, QString::fromUtf16(c.name), QString::fromUtf16(c.stored));
    EXPECT_EQ(EntryLines().value(1), QString::fromUtf16(c.name) + u':' + QString::fromUtf16(c.written))
        << QString::fromUtf16(c.stored).toStdString();
  }
}

TEST_F(VCardWriterTest, PersonalDataAndAutomaticReplyByModel) {
  Set(SlotName, u"N"_s, u"a"_s);
  Set(SlotPersonal, u"NOTE"_s, u"x y"_s, u"ENCODING=QUOTED-PRINTABLE"_s);
  Set(SlotAutoReply, u"X-JPGSH-AAMAIL"_s, u"ON"_s);
  Set(SlotAutoReplyInd1, u"X-JPGSH-IND-AAMAIL"_s, u"OFF"_s);
  Set(SlotAutoReplySky1, u"X-JPGSH-SKY-AAMAIL"_s, u"ON"_s, u"X-JPGSH-P"_s);
  // Name and parameters come from the model and not from the store: the stored property has no
  // CHARSET, but the written line does. Each byte is coded, the blank included: "x y" becomes
  // "=78=20=79".
  const QStringList coded = {u"NOTE;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=78=20=79"_s};
  const QStringList reply = {u"X-VFGSH-AAMAIL:ON"_s, u"X-VFGSH-IND-AAMAIL:OFF"_s,
                             u"X-VFGSH-SKY-AAMAIL;X-VFGSH-P:ON"_s};
  // The SH51 to SH53 get the personal data uncoded under X-JPGSH-PERSONAL and no automatic reply
  // lines. The 601SH and 602SH get the coded NOTE, and the 603SH and 604SH add the reply lines
  // with the prefix changed in names and parameters alike.
  for (const char16_t* model : {u"SH51", u"SH52", u"SH53"}) {
    EXPECT_EQ(EntryLines(QString::fromUtf16(model)).mid(1), QStringList{u"X-JPGSH-PERSONAL:x y"_s});
  }
  for (const char16_t* model : {u"601SH", u"602SH"}) EXPECT_EQ(EntryLines(QString::fromUtf16(model)).mid(1), coded);
  for (const char16_t* model : {u"603SH", u"604SH"}) {
    EXPECT_EQ(EntryLines(QString::fromUtf16(model)).mid(1), coded + reply);
  }
}

TEST(StrCutByte, CutsToSixtyShiftJisBytes) {
  const QString ascii60(60, u'a');
  const QString kanji30 = QString(30, QChar(u'漢'));
  EXPECT_EQ(StrCutByte(ascii60, 60), ascii60);
  EXPECT_EQ(StrCutByte(ascii60 + u'b', 60), ascii60);
  EXPECT_EQ(StrCutByte(kanji30, 60), kanji30);
  EXPECT_EQ(StrCutByte(kanji30 + u'x', 60), kanji30);
  // Byte 60 would be the first half of a full-width character.
  const QString odd = u'a' + QString(30, QChar(u'漢'));
  // One byte and thirty characters of two bytes make 61. The cut at 60 would split the last
  // character, so a blank takes the place of its first half: 1 + 58 + 1 = 60.
  EXPECT_EQ(StrCutByte(odd, 60), u'a' + QString(29, QChar(u'漢')) + u' ');
  EXPECT_EQ(cp932::FromQString(StrCutByte(odd, 60)).size(), 60);
  // Half-width kana are one byte each; 0xFA is the second byte of "日" here.
  EXPECT_EQ(StrCutByte(QString(61, QChar(u'ｱ')), 60), QString(60, QChar(u'ｱ')));
  const QString days = u'a' + QString(30, QChar(u'日'));
  EXPECT_EQ(StrCutByte(days, 60), u'a' + QString(29, QChar(u'日')) + u' ');
  // 2 + 29 * 2 = 60, so the cut falls between two characters and no blank is needed. Byte 60 is
  // 0xFA, which can also be a first byte in this code page, so looking at that byte alone would
  // wrongly replace it.
  EXPECT_EQ(StrCutByte(u"aa"_s + QString(30, QChar(u'日')), 60), u"aa"_s + QString(29, QChar(u'日')));
}

TEST_F(VCardWriterTest, LongPersonalDataIsCutBeforeItIsCoded) {
  Set(SlotName, u"N"_s, u"a"_s);
  Set(SlotPersonal, u"X-JPGSH-PERSONAL"_s, u"a"_s + QString(40, QChar(u'漢')));
  EXPECT_EQ(EntryLines(u"SH53"_s).value(1), u"X-JPGSH-PERSONAL:a"_s + QString(29, QChar(u'漢')) + u' ');
  // The cut comes first and counts plain bytes: 81 bytes shrink to 60, and each then becomes one
  // "=XX". Cutting the coded text instead would leave far fewer characters.
  EXPECT_EQ(EntryLines(u"601SH"_s).value(1).count(u'='), 60 + 2) << "60 bytes coded, and the head's two";
}

TEST_F(VCardWriterTest, GroupLinesCarryTheCurrentGroupName) {
  GroupName(4) = u"ab+c"_s;
  Set(SlotName, u"N"_s, u"a"_s);
  Set(SlotGroupNo, u"X-GNO"_s, u"4"_s);
  // The stored "=00" must not show up in the output. The writer looks up the name for the group
  // number in the table and codes it afresh, so a renamed group reaches its cards.
  Set(SlotGroupName, u"X-GN"_s, u"=00"_s, u"CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE"_s);
  const QStringList lines = EntryLines();
  EXPECT_EQ(lines.value(1), u"X-GNO:4");
  EXPECT_EQ(lines.value(2), u"X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=61=62=2B=63");
  const QString text = cp932::ToQString(VCardFileBytes(u"SH53"_s, coder));
  EXPECT_TRUE(text.contains(u"X-GNO:4=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=61=62=2B=63=X-GNL"));

  // Group 0, and a group name without a group number, get an empty name.
  for (const char16_t* no : {static_cast<const char16_t*>(u"0"), u"0.7", static_cast<const char16_t*>(nullptr)}) {
    if (no) {
      Set(SlotGroupNo, u"X-GNO"_s, QString::fromUtf16(no));
    } else {
      Set(SlotGroupNo, QString(), QString());
    }
    // Searches the whole entry because the position changes: without a group number no X-GNO line
    // is written and the X-GN line moves up. "0.7" is cut to 0, so it is treated like group 0.
    EXPECT_TRUE(EntryLines().contains(u"X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:"_s));
  }
}

TEST_F(VCardWriterTest, ValuesTheFileCannotTakeAreErrors) {
  const struct {
    int slot;
    const char16_t* name;
    const char16_t* value;
    // Adds an X-GN property, which forces a lookup in the table of groups 0 to 9. The numbers 12
    // and -1 fail only through that lookup, while an empty text, "x" and 40000 fail without it.
    bool withGroupName;
  } cases[] = {
      {SlotGroupNo, u"X-GNO", u"", false},        {SlotGroupNo, u"X-GNO", u"x", false},
      {SlotGroupNo, u"X-GNO", u"40000", false},   {SlotGroupNo, u"X-GNO", u"12", true},
      {SlotGroupNo, u"X-GNO", u"-1", true},       {SlotPictFile, u"X-JPGSH-PICT-FILE", u"ON", false},
      {SlotPictFile, u"X-JPGSH-PICT-FILE", u"", false},
      {SlotRingFile, u"X-JPGSH-RING-FILE", u"OFF", false},
      {SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"ON;1", false},
  };
  for (const auto& c : cases) {
    CardData.Clear();
    Set(SlotName, u"N"_s, u"a"_s);
    Set(c.slot, QString::fromUtf16(c.name), QString::fromUtf16(c.value));
    if (c.withGroupName) Set(SlotGroupName, u"X-GN"_s, QString());
    // The tone and picture values here have too few fields: "ON" and "OFF" contain no ";", and the
    // mail tone "ON;1" lacks the one that would follow its file name.
    EXPECT_THROW(VCardFileBytes(u"SH53"_s, coder), RuntimeError) << QString::fromUtf16(c.value).toStdString();
  }
  // Without a group name line a group number outside 0 to 9 is only a value.
  CardData.Clear();
  Set(SlotName, u"N"_s, u"a"_s);
  Set(SlotGroupNo, u"X-GNO"_s, u"12"_s);
  EXPECT_EQ(EntryLines().value(1), u"X-GNO:12");
}

TEST_F(VCardWriterTest, AValueNeverBreaksItsLine) {
  Set(SlotName, u"N"_s, u"a\nb"_s);
  // Written with its breaks, this value would put END:VCARD on a line of its own and close the
  // card early. Each break becomes one blank, and CR with LF counts as a single break.
  Set(SlotPersonal, u"X-JPGSH-PERSONAL"_s, u"one\r\ntwo\rthree\nEND:VCARD"_s);
  EXPECT_EQ(EntryLines(u"SH53"_s), (QStringList{u"N:a b"_s, u"X-JPGSH-PERSONAL:one two three END:VCARD"_s}));
  // Coded, the line break is kept and comes back.
  EXPECT_TRUE(EntryLines(u"601SH"_s).value(1).contains(u"=6F=6E=65=0D=0A=74=77=6F"));
}

TEST_F(VCardWriterTest, AFailedWriteLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"book.vcf"_s);
  {
    // The inner scope closes the file, so the old content is on disk before the writer runs.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content\r\n");
  }
  Set(SlotName, u"N"_s, u"a"_s);
  Set(SlotGroupNo, u"X-GNO"_s, u"x"_s);
  EXPECT_THROW(WriteVCardFile(path, u"SH53"_s, coder), RuntimeError);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old content\r\n");
  // Hidden files are listed too, so a temporary file left behind by the failed write would be
  // found.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"book.vcf"_s});

  Set(SlotGroupNo, u"X-GNO"_s, u"1"_s);
  WriteVCardFile(path, u"SH53"_s, coder);
  // Closed and opened again, so that the read starts at the beginning of whatever file now stands
  // under the path.
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), VCardFileBytes(u"SH53"_s, coder));
}

// What the writer writes, the reader reads back: every fixture, every model.
TEST_F(VCardWriterTest, WrittenFilesReadBackTheSame) {
  for (const char16_t* name : {u"sh51.vcf", u"sh53.vcf", u"601sh.vcf", u"604sh.vcf", u"604sh_handset.vcf"}) {
    for (const QString& model : {u"SH51"_s, u"SH53"_s, u"602SH"_s, u"604SH"_s}) {
      ResetSharedState();
      // A new view and an emptied store make this a new reading. With rows left from the previous
      // round the reader would append, and the comparison would cover several files.
      FakeView view;
      ReadBytes(Fixture(QString::fromUtf16(name)), coder, view);
      const QByteArray first = VCardFileBytes(model, coder);
      const std::vector<QStringList> rows = view.rows;
      ResetSharedState();
      FakeView again;
      ReadBytes(first, coder, again);
      EXPECT_EQ(again.rows, rows) << QString::fromUtf16(name).toStdString() << " " << model.toStdString();
      // The first output is the reference, not the fixture: a model may leave lines out, such as
      // the automatic reply for the SH51, but writing again after reading back must give the same
      // bytes. The rows, in contrast, must match those of the original file for each model.
      EXPECT_EQ(VCardFileBytes(model, coder), first);
    }
  }
}

}  // namespace
