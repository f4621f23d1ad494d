// Values of megabytes, as a damaged or hand-made phonebook may hold: the
// window opens and paints on them, and the value goes back into the file byte
// for byte when the user edits the entry's other fields. (How fast the grid
// paints such a value is measured in bench/grid.)
#include <QFile>
#include <QTest>

#include "codepage_qt.h"
#include "drawntext.h"
#include "editor_fixture.h"

namespace {

class LongValueTest : public EditorTest {
 protected:
  // A name of `bytes` bytes of Shift_JIS: "名" over and over, then "末尾".
  static QByteArray LongName(qsizetype bytes) {
    const QByteArray tail = cp932::FromQString(u"末尾");
    QByteArray name;
    name.reserve(bytes);
    const QByteArray kanji = cp932::FromQString(u"名");
    while (name.size() + kanji.size() + tail.size() <= bytes) name += kanji;
    return name + tail;
  }
  static QByteArray Card(const QByteArray& name, const char* memoryNo) {
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:" + name +
           "\r\nSOUND;X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=D4=CF=C0=DE\r\n"
           "TEL;CELL:09012345678\r\nX-CLASS:PUBLIC\r\nX-GNO:1\r\nX-JPG-MDNO:" +
           QByteArray(memoryNo) + "\r\nEND:VCARD\r\n";
  }
  // Opens a phonebook of a short entry and one named `name` through the File menu.
  frmMain& Open(const QByteArray& name) {
    frmMain& w = Main();
    const QString path = TempPath(u"long.vcf"_qs);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bytes = Card(cp932::FromQString(u"短い"), "10") + Card(name, "11");
    EXPECT_EQ(f.write(bytes), bytes.size());
    f.close();
    ui->AnswerFile(path);
    w.mnuOpen_Click();
    return w;
  }
  // Edits entry 2's phone through the editor, saves as a new file and
  // returns the file's bytes.
  QByteArray EditPhoneAndSave(frmMain& w) {
    w.MSFlexGrid1->SetRow(2);
    Drive([](frmEdit& f) {
      EXPECT_TRUE(f.txtName->HoldsLongText());
      EXPECT_EQ(f.txtName->text().size(), MaxDrawnChars);
      f.txtTel1->SetText(u"0311112222"_qs);
      f.Command1->click();
    });
    w.mnuEditLine_Click();
    const QString out = TempPath(u"saved.vcf"_qs);
    ui->AnswerFile(out);
    w.mnuStore_Click();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  void RoundTrip(qsizetype bytes) {
    const QByteArray name = LongName(bytes);
    frmMain& w = Open(name);
    ASSERT_EQ(CardData.CountByName(), 2);
    const QByteArray saved = EditPhoneAndSave(w);
    EXPECT_TRUE(ui->Messages().empty());
    EXPECT_EQ(DirtyFlag, u"0");
    EXPECT_TRUE(saved.contains("\r\nN;CHARSET=SHIFT_JIS:" + name + "\r\n")) << "the name, byte for byte";
    EXPECT_TRUE(saved.contains("\r\nTEL;CELL:0311112222\r\n")) << "the field the user changed";
    EXPECT_EQ(saved.count("BEGIN:VCARD"), 2);
  }
};

TEST_F(LongValueTest, AWindowOnAFourMegabyteNamePaintsAndKeepsItWhole) {
  const QByteArray name = LongName(4 << 20);
  frmMain& w = Open(name);
  ASSERT_EQ(CardData.CountByName(), 2);
  const QString whole = cp932::ToQString(name);
  ASSERT_EQ(whole.size(), (4 << 20) / 2);

  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.MSFlexGrid1->SetColWidth(3, 60000);  // the name column as wide as can be
  w.grab();  // a paint lays out every shown cell, the long name among them

  EXPECT_TRUE(CardData(2, SlotName, PartValue) == whole);
  EXPECT_TRUE(w.MSFlexGrid1->TextMatrix(2, 3) == whole);
}

TEST_F(LongValueTest, AFourMegabyteNameIsSavedBackWhenAnotherFieldIsEdited) { RoundTrip(4 << 20); }

// Past sizes that a narrower count or a fixed buffer would cut, in the normal
// run and under the sanitizers: about 2 s and 0.4 GB here, 4 s and 0.75 GB
// under the sanitizers. The runs that repeat the suite under other locales
// (scripts/test sets PELORIN_LOCALE_PASS) leave it out: the four-megabyte
// case runs there and shows whatever the locale does to a long name.
TEST_F(LongValueTest, AFiftyMegabyteNameIsSavedBackWhenAnotherFieldIsEdited) {
  if (qEnvironmentVariableIsSet("PELORIN_LOCALE_PASS")) GTEST_SKIP() << "the four-megabyte case covers the locale";
  RoundTrip(50 << 20);
}

TEST_F(LongValueTest, TheEditorReplacesALongNameOnlyWhole) {
  const QByteArray name = LongName(1 << 20);
  frmMain& w = Open(name);
  w.MSFlexGrid1->SetRow(2);
  Drive([](frmEdit& f) {
    f.txtName->setFocus();  // entering the box selects its whole text
    f.txtName->end(false);
    f.txtName->insert(u"x"_qs);
    EXPECT_TRUE(f.txtName->HoldsLongText()) << "a part of a held name cannot be edited";
    f.txtName->selectAll();
    f.txtName->insert(u"新しい名前"_qs);
    f.Command1->click();
  });
  w.mnuEditLine_Click();
  EXPECT_EQ(CardData(2, SlotName, PartValue), u"新しい名前");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 3), u"新しい名前");
}

}  // namespace
