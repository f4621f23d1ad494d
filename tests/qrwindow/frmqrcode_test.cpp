// The QR code window: opening it, its controls, the QR text and its
// encoding, and the symbol as drawn, read back with zbar.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "drawntext.h"
#include "qr_decode.h"
#include "qrtext.h"
#include "qrwindow_fixture.h"
#include "twips.h"

namespace {

constexpr char16_t ESC = 0x1B;
constexpr char16_t SI = 0x0F;

// The next control that the Tab key reaches.
QWidget* NextTabStop(QWidget* w) {
  for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
    if ((n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled()) return n;
  }
  return nullptr;
}

// Pixel edge of a twips position in the symbol box.
int Px(double twips) { return static_cast<int>(std::lround(twips / 15)); }

}  // namespace

TEST_F(QrWindowTest, OpensOnlyForAnEntryWithAMemoryNumberAndChangesNothing) {
  frmMain& w = LoadedWindow();
  w.pmnuQrcode_Click();  // the blank row of an empty list
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::Modal).empty());

  FillEntries(w, 3);
  CardData(2, SlotMemoryNo, PartValue).clear();
  w.MSFlexGrid1->SetRow(2);
  w.pmnuQrcode_Click();
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::Modal).empty());

  DirtyFlag = u"0"_qs;
  const QString before = CardData(3, SlotName, PartValue);
  // The toolbar's QR button runs the same command.
  w.MSFlexGrid1->SetRow(1);
  ui->DriveModal([](QDialog& d) { d.close(); });
  w.Toolbar1_ButtonClick(u"tbrQr"_qs);
  ASSERT_EQ(ui->CallsOf(RecordingUi::Kind::Modal).size(), 1u);
  EXPECT_EQ(ui->CallsOf(RecordingUi::Kind::Modal)[0].title, u"QRｺｰﾄﾞ : 名前1"_qs);
  ui->ClearCalls();

  Open(w, 3, [&](frmQrcode& f) {
    EXPECT_EQ(f.windowTitle(), u"QRｺｰﾄﾞ : 名前3"_qs);
    EXPECT_EQ(f.parentWidget(), &w);
    EXPECT_TRUE(f.isModal());
  });
  ASSERT_EQ(ui->CallsOf(RecordingUi::Kind::Modal).size(), 1u);
  EXPECT_EQ(ui->CallsOf(RecordingUi::Kind::Modal)[0].text, u"frmQrcode"_qs);
  EXPECT_EQ(DirtyFlag, u"0"_qs);
  EXPECT_EQ(CardData(3, SlotName, PartValue), before);
  EXPECT_EQ(w.MSFlexGrid1->Row(), 3);
}

TEST_F(QrWindowTest, ALongNameShowsItsStartInTheCaptionAndStaysWhole) {
  frmMain& w = WindowWithEntries(2);
  const QString name = QString(1 << 20, u'名') + u"末尾"_qs;
  CardData(2, SlotName, PartValue) = name;
  Open(w, 2, [&](frmQrcode& f) {
    EXPECT_TRUE(f.windowTitle() == u"QRｺｰﾄﾞ : "_qs + DrawnText(name));
    // Too long for a symbol: the window says so instead.
    EXPECT_TRUE(f.QrTextRejected);
  });
  EXPECT_TRUE(CardData(2, SlotName, PartValue) == name);
}

TEST_F(QrWindowTest, ControlsAsDesigned) {
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    EXPECT_EQ(f.size(), QSize(284, 208));  // 4260 x 3120 twips
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    struct Button {
      QPushButton* b;
      const char* name;
      QString caption;
      int top;
    } buttons[] = {{f.cmdPrint, "cmdPrint", u"印　刷"_qs, 105},
                   {f.cmdSave, "cmdSave", u"保　存"_qs, 465},
                   {f.cmdClip, "cmdClip", u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"_qs, 825},
                   {f.cmdClose, "cmdClose", u"閉じる"_qs, 2595}};
    for (const Button& b : buttons) {
      EXPECT_EQ(f.findChild<QPushButton*>(QString::fromLatin1(b.name)), b.b);
      EXPECT_EQ(b.b->text(), b.caption);
      EXPECT_EQ(b.b->geometry(), QRect(Px(3105), Px(b.top), Px(1005), Px(300))) << b.name;
      EXPECT_TRUE(b.b->isEnabled());
    }
    EXPECT_EQ(f.Picture1->geometry(), QRect(Px(120), Px(90), Px(2800), Px(2800)));
    EXPECT_EQ(f.Picture1->Image().size(), QSize(183, 183));
    EXPECT_FALSE(f.Picture2->isVisible());
    EXPECT_EQ(f.Frame1->title(), u"出力ｻｲｽﾞ"_qs);
    EXPECT_EQ(f.Frame1->geometry(), QRect(Px(3030), Px(1200), Px(1170), Px(1305)));
    EXPECT_EQ(f.Picture3->parentWidget(), f.Frame1);
    const char16_t* captions[] = {u" 大", u" 中", u" 小"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.findChild<QRadioButton*>(u"optSize_"_qs + QString::number(i)), f.optSize[i]);
      EXPECT_EQ(f.optSize[i]->text(), QString::fromUtf16(captions[i]));
      EXPECT_EQ(f.optSize[i]->parentWidget(), f.Picture3);
    }
    EXPECT_TRUE(f.optSize[0]->isChecked());
    EXPECT_EQ(f.Label1->text(), u"Powerd by tessaloc.dll"_qs);
    // The close button comes first and has the focus.
    EXPECT_EQ(f.focusWidget(), f.cmdClose);
    EXPECT_EQ(NextTabStop(f.cmdClose), f.cmdPrint);
    EXPECT_EQ(NextTabStop(f.cmdPrint), f.cmdSave);
    EXPECT_EQ(NextTabStop(f.cmdSave), f.cmdClip);
    EXPECT_EQ(NextTabStop(f.cmdClip), f.optSize[0]);

    // Esc closes nothing; the close box closes as the close button does.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    f.close();
    EXPECT_FALSE(f.isVisible());
  });
}

TEST_F(QrWindowTest, QrTextOfTheCurrentEntryEncodedAtVersion11LevelM) {
  frmMain& w = WindowWithEntries();
  CardData(2, SlotName, PartValue) = u"A"_qs;
  CardData(2, SlotKana, PartValue) = u"B"_qs;
  Open(w, 2, [&](frmQrcode& f) {
    EXPECT_EQ(f.QrData, u"MEMORY:\rNAME1:A\rNAME2:B\r"_qs);
    EXPECT_EQ(f.QrVersion, 11);
    EXPECT_EQ(f.QrLevel, 2);
    EXPECT_EQ(f.QrSize, 61);
    EXPECT_EQ(f.QrLength, 24);
    EXPECT_EQ(f.QrResult, 0);
    EXPECT_EQ(Payload(f), QByteArray("MEMORY:\rNAME1:A\rNAME2:B\r"));
    const auto decoded = DecodeQr(f.Picture1->Image());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, QByteArray("MEMORY:\rNAME1:A\rNAME2:B\r"));
  });
}

TEST_F(QrWindowTest, SymbolReadsBackAtEverySizeAndIsPlacedByTheModuleSize) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotName, PartValue) = u"山田 太郎\uE69D"_qs;
  CardData(1, SlotKana, PartValue) = u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs;
  CardData(1, SlotPersonal, PartValue) = u"誕生日 1/2 \u6DAC"_qs;
  CardData(1, SlotMail1, PartValue) = u"taro@example.jp"_qs;
  CardData(1, SlotTel2, PartValue) = u"09012345678"_qs;
  Open(w, 1, [&](frmQrcode& f) {
    const QString esc = QString(QChar(ESC)) + u'$';
    EXPECT_EQ(f.QrData, u"MEMORY:誕生日 1/2 "_qs + esc + u"P!"_qs + QChar(SI) + u"\rNAME1:山田 太郎"_qs + esc + u"G!"_qs +
                            QChar(SI) + u"\rNAME2:ﾔﾏﾀﾞ ﾀﾛｳ\rMAIL1:taro@example.jp\rTEL2:09012345678\r"_qs);
    const QByteArray payload = Payload(f);
    EXPECT_TRUE(payload.startsWith("MEMORY:\x92\x61\x90\xB6\x93\xFA 1/2 \x1B$P!\x0F\r"));
    const QImage large = f.Picture1->Image();

    struct Size {
      int option;
      int margin;
      double module;
    } sizes[] = {{1, 5, 35}, {2, 6, 30}, {0, 4, 2800.0 / 71}};
    for (const Size& s : sizes) {
      f.optSize[s.option]->click();
      EXPECT_EQ(f.CellCount, 71);
      EXPECT_EQ(f.MarginCells, s.margin);
      EXPECT_DOUBLE_EQ(f.ModuleSize, s.module);
      const QImage& img = f.Picture1->Image();
      const auto decoded = DecodeQr(img);
      ASSERT_TRUE(decoded.has_value()) << "size " << s.option;
      EXPECT_EQ(*decoded, payload) << "size " << s.option;
      // The finder pattern's top left module is the first dark pixel, the
      // box around it white.
      const int edge = Px(s.margin * s.module);
      const int side = Px((s.margin + 1) * s.module) - edge;
      EXPECT_EQ(DarkPixels(img, QRect(edge, edge, side, side)), side * side) << "size " << s.option;
      EXPECT_EQ(DarkPixels(img, QRect(0, 0, img.width(), edge)), 0);
      EXPECT_EQ(DarkPixels(img, QRect(0, 0, edge, img.height())), 0);
    }
    // Back at the large size, the first drawing again.
    EXPECT_EQ(f.Picture1->Image(), large);
    // The medium and small squares lie inside the box with white beyond.
    f.optSize[2]->click();
    EXPECT_EQ(DarkPixels(f.Picture1->Image(), QRect(Px((6 + 61) * 30.0), 0, 183, 183)), 0);
  });
}

TEST_F(QrWindowTest, TheWindowObjectStaysAndEachShowingStartsAsDesigned) {
  frmMain& w = WindowWithEntries();
  frmQrcode* first = nullptr;
  QImage firstLarge;
  Open(w, 1, [&](frmQrcode& f) {
    first = &f;
    f.optSize[2]->click();
    f.ModuleSize = 1;  // values of the window stay between showings
  });
  CardData(2, SlotName, PartValue).clear();
  Open(w, 2, [&](frmQrcode& f) {
    EXPECT_EQ(&f, first);
    EXPECT_EQ(f.windowTitle(), u"QRｺｰﾄﾞ : "_qs);
    EXPECT_TRUE(f.optSize[0]->isChecked());
    EXPECT_DOUBLE_EQ(f.ModuleSize, 2800.0 / 71);
    EXPECT_EQ(f.QrData, u"MEMORY:\rNAME1:\rNAME2:\r"_qs);
    const auto decoded = DecodeQr(f.Picture1->Image());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, QByteArray("MEMORY:\rNAME1:\rNAME2:\r"));
  });
}

TEST_F(QrWindowTest, UncarriedCharactersAreNamedOnceAndEncodedAsLowLines) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotName, PartValue) = u"\u6F3E\u7199"_qs;  // level-2 kanji at 0xE040 and 0xEAA4
  CardData(1, SlotPersonal, PartValue) = u"\u9ED1"_qs;    // 0xFC4B
  Open(w, 1, [&](frmQrcode& f) {
    EXPECT_EQ(f.QrCodes(7), -32431);
    EXPECT_EQ(f.QrResult, 0);
    const auto decoded = DecodeQr(f.Picture1->Image());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, QByteArray("MEMORY:\x81\x51\rNAME1:\x81\x51\x81\x51\rNAME2:\r"));
  });
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"変換できない文字がありました．．．　　\r【\u9ED1,\u6F3E,\u7199,】"_qs);
  EXPECT_EQ(boxes[0].title, u"変換エラー"_qs);
  EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(boxes[0].buttons, MsgButtons::OK);

  // A user-defined character is not named and reaches the encoder as it is,
  // which carries it in no mode: its result is shown like any other.
  ui->ClearCalls();
  CardData(2, SlotName, PartValue) = u"\uE000"_qs;
  Open(w, 2, [&](frmQrcode& f) {
    EXPECT_EQ(f.QrCodes(14), static_cast<int16_t>(0xF040));
    EXPECT_EQ(f.QrResult, TESSALOC_NO_MODE);
    EXPECT_FALSE(DecodeQr(f.Picture1->Image()).has_value());
  });
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
}

TEST_F(QrWindowTest, EncodingFailuresShowTheirTextInPlaceOfTheSymbol) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotPersonal, PartValue) = QString(300, u'a');
  Open(w, 1, [&](frmQrcode& f) {
    EXPECT_GT(f.QrResult, 3);  // too much for version 11 at level M
    const QImage tooMuch = f.Picture1->Image();
    EXPECT_GT(DarkPixels(tooMuch, QRect(0, 0, 183, 16)), 20);  // the text, at the top
    EXPECT_EQ(DarkPixels(tooMuch, QRect(0, 20, 183, 163)), 0);  // and no symbol
    EXPECT_FALSE(DecodeQr(tooMuch).has_value());
    f.optSize[1]->click();
    EXPECT_EQ(f.Picture1->Image(), tooMuch);

    // Each result code has its text; negative codes share the last one.
    std::map<int32_t, QImage> shown;
    for (int32_t result : {1, 2, 3, 4, 999, -1}) {
      f.QrResult = result;
      f.proc_QrDisp();
      shown[result] = f.Picture1->Image();
    }
    EXPECT_EQ(shown[4], tooMuch);
    EXPECT_EQ(shown[999], tooMuch);
    EXPECT_EQ(shown[-1], tooMuch);
    EXPECT_NE(shown[1], tooMuch);
    EXPECT_NE(shown[2], tooMuch);
    EXPECT_NE(shown[3], tooMuch);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[2], shown[3]);
  });
}

TEST_F(QrWindowTest, MatrixValuesOfTwoOrMoreAreDarkAndZeroOrLessLight) {
  frmMain& w = WindowWithEntries();
  Open(w, 1, [&](frmQrcode& f) {
    f.optSize[2]->setChecked(true);  // 30-twip modules: 2 pixels each from pixel 12
    for (int i = 0; i < 61 * 61; ++i) f.QrMatrix(i) = 0;
    f.QrMatrix(0 * 61 + 0) = 2;
    f.QrMatrix(1 * 61 + 0) = -1;
    f.QrMatrix(2 * 61 + 3) = 1;  // column 2, row 3
    f.proc_QrDisp();
    const QImage& img = f.Picture1->Image();
    EXPECT_EQ(DarkPixels(img, QRect(12, 12, 2, 2)), 4);
    EXPECT_EQ(DarkPixels(img, QRect(14, 12, 2, 2)), 0);
    EXPECT_EQ(DarkPixels(img, QRect(16, 18, 2, 2)), 4);
    EXPECT_EQ(DarkPixels(img, img.rect()), 8);
  });
}

TEST_F(QrWindowTest, AQrTextOverTheLimitShowsTheLengthTextAndCallsNothing) {
  frmMain& w = WindowWithEntries();
  // 22 characters of labels and line ends, and the name 名前1.
  CardData(1, SlotPersonal, PartValue) = QString(7089 - 25, u'a');
  CardData(2, SlotPersonal, PartValue) = QString(7090 - 25, u'a');
  Open(w, 1, [&](frmQrcode& f) {
    EXPECT_EQ(f.QrLength, 7089);
    EXPECT_FALSE(f.QrTextRejected);
    EXPECT_GT(f.QrResult, 3);  // encoded; the encoder reports too much data
  });
  Open(w, 3, [&](frmQrcode& f) { EXPECT_EQ(f.QrResult, 0); });
  Open(w, 2, [&](frmQrcode& f) {
    EXPECT_EQ(f.QrLength, 7090);
    EXPECT_TRUE(f.QrTextRejected);
    EXPECT_EQ(f.QrResult, 0);  // from the showing before: the encoder was not called
    const QImage shown = f.Picture1->Image();
    EXPECT_GT(DarkPixels(shown, QRect(0, 0, 183, 16)), 20);
    EXPECT_EQ(DarkPixels(shown, QRect(0, 20, 183, 163)), 0);
    f.optSize[2]->click();
    f.optSize[0]->click();
    EXPECT_EQ(f.Picture1->Image(), shown);
  });
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
}

TEST_F(QrWindowTest, AMissingEncoderIsReportedAndTheProgramGoesOn) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  frmMain& w = WindowWithEntries();

  // No library at all, then a library without the function.
  SetQrModuleFolder(empty.path().toStdString());
  w.pmnuQrcode_Click();
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + u"/libsavejpg.so"_qs,
                          empty.filePath(u"libtessaloc.so"_qs)));
  SetQrModuleFolder(empty.path().toStdString());
  w.pmnuQrcode_Click();

  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::Modal).empty());
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) {
    EXPECT_EQ(b.text, u"QRｺｰﾄﾞの作成に必要な libtessaloc.so を読み込めません．．．　　"_qs);
    EXPECT_EQ(b.title, u"エラー"_qs);
    EXPECT_EQ(b.icon, MsgIcon::Critical);
  }

  // With the library back the same command works.
  SetQrModuleFolder({});
  Open(w, 1, [&](frmQrcode& f) { EXPECT_EQ(f.QrResult, 0); });
}
