// Printing the symbol with the entry's name. The printer writes a PDF file
// here; poppler's pdftoppm renders its page, where positions are measured at
// 1440 dots per inch (a pixel is a twip) and the symbol is read with zbar.
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "printer.h"
#include "qr_decode.h"
#include "qrwindow_fixture.h"

namespace {

// The page rendered in grey at `dpi`, cut to the rectangle (in pixels).
QImage RenderPage(const QString& pdf, int dpi, const QRect& crop = {}) {
  const QString tool = QStandardPaths::findExecutable(u"pdftoppm"_qs);
  if (tool.isEmpty()) {
    ADD_FAILURE() << "pdftoppm (poppler-utils) is not installed";
    return {};
  }
  const QString prefix = pdf + u".page"_qs;
  QStringList args{u"-gray"_qs, u"-r"_qs, QString::number(dpi), u"-singlefile"_qs};
  if (!crop.isNull()) {
    args << u"-x"_qs << QString::number(crop.x()) << u"-y"_qs << QString::number(crop.y()) << u"-W"_qs
         << QString::number(crop.width()) << u"-H"_qs << QString::number(crop.height());
  }
  args << pdf << prefix;
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(120000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftoppm failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  QImage page(prefix + u".pgm"_qs);
  QFile::remove(prefix + u".pgm"_qs);
  return page;
}

// The bounding box of the dark pixels (grey below 128) inside `area`.
QRect InkBox(const QImage& image, const QRect& area) {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (qGray(image.pixel(x, y)) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

int PageCount(const QString& pdf) {
  QFile f(pdf);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray all = f.readAll();
  return static_cast<int>(all.count("/Type /Page\n") + all.count("/Type /Page\r") + all.count("/Type /Page>") +
                          all.count("/Type /Page "));
}

}  // namespace

class QrPrintTest : public QrWindowTest {
 protected:
  void SetUp() override {
    QrWindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override {
    SetPrinterOutputFile({});
    QrWindowTest::TearDown();
  }
  QString PrintTo(const QString& name) {
    const QString path = dir_.filePath(name);
    SetPrinterOutputFile(path);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(QrPrintTest, TheSymbolIsCentredAtTheTopWithTheNameTenModulesBelow) {
  frmMain& w = WindowWithEntries();
  CardData(1, SlotName, PartValue) = u"山田 太郎"_qs;
  CardData(1, SlotTel1, PartValue) = u"0312345678"_qs;
  QString pdf;
  QByteArray payload;
  Open(w, 1, [&](frmQrcode& f) {
    payload = Payload(f);
    const QImage before = f.Picture1->Image();
    pdf = PrintTo(u"large.pdf"_qs);
    f.cmdPrint->click();
    EXPECT_DOUBLE_EQ(f.ModuleSize, 28.35);
    EXPECT_EQ(f.PrintLeft, 5088);  // (11906 - 61 x 28.35) / 2, rounded
    EXPECT_DOUBLE_EQ(f.PrintTop(), 0);
    EXPECT_EQ(f.Picture1->Image(), before);  // the box is left as it was
    f.optSize[1]->click();
    EXPECT_DOUBLE_EQ(f.ModuleSize, 35);  // the display's own module size again
  });
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(PageCount(pdf), 1);

  // At 1440 dots per inch: the symbol from (5088, 0) over 1729.35 twips.
  const QImage top = RenderPage(pdf, 1440, QRect(3000, 0, 6000, 2600));
  ASSERT_FALSE(top.isNull());
  const QRect symbol = InkBox(top, QRect(0, 0, 6000, 1800));
  EXPECT_NEAR(symbol.left() + 3000, 5088, 2);
  EXPECT_NEAR(symbol.top(), 0, 2);
  EXPECT_NEAR(symbol.width(), 1729.35, 3);
  EXPECT_NEAR(symbol.height(), 1729.35, 3);
  // The name: its top 71 x 28.35 = 2012.85 twips down, centred on the page.
  const QRect name = InkBox(top, QRect(0, 1800, 6000, 800));
  ASSERT_TRUE(name.isValid());
  EXPECT_GE(name.top(), 2012);
  EXPECT_LE(name.bottom(), 2012 + 240 + 60);  // within a 12-point line
  EXPECT_NEAR(name.center().x() + 3000, 11906 / 2.0, 60);

  const auto decoded = DecodeQr(RenderPage(pdf, 200));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, payload);
}

TEST_F(QrPrintTest, TheModuleSizeFollowsTheOutputSize) {
  frmMain& w = WindowWithEntries();
  struct Size {
    int option;
    double module;
    int nameTop;
  } sizes[] = {{1, 20, 1420}, {2, 12, 852}};
  Open(w, 1, [&](frmQrcode& f) {
    for (const Size& s : sizes) {
      f.optSize[s.option]->click();
      const QString pdf = PrintTo(u"size%1.pdf"_qs.arg(s.option));
      f.cmdPrint->click();
      EXPECT_DOUBLE_EQ(f.ModuleSize, s.module);
      const QImage top = RenderPage(pdf, 1440, QRect(4000, 0, 4000, 1700));
      ASSERT_FALSE(top.isNull());
      const QRect symbol = InkBox(top, QRect(0, 0, 4000, static_cast<int>(61 * s.module) + 5));
      EXPECT_NEAR(symbol.width(), 61 * s.module, 3) << s.option;
      EXPECT_NEAR(symbol.left() + 4000, std::nearbyint((11906 - 61 * s.module) / 2), 2) << s.option;
      const QRect name = InkBox(top, QRect(0, static_cast<int>(61 * s.module) + 20, 4000, 1000));
      ASSERT_TRUE(name.isValid()) << s.option;
      EXPECT_GE(name.top(), s.nameTop) << s.option;
      EXPECT_LE(name.top(), s.nameTop + 80) << s.option;
      const auto decoded = DecodeQr(RenderPage(pdf, 300));
      ASSERT_TRUE(decoded.has_value()) << s.option;
      EXPECT_EQ(*decoded, Payload(f));
    }
  });
}

TEST_F(QrPrintTest, EachPressIsOneJobAndAnEmptyNamePrintsTheSymbolAlone) {
  frmMain& w = WindowWithEntries();
  CardData(2, SlotName, PartValue).clear();
  Open(w, 2, [&](frmQrcode& f) {
    for (const QString& name : {u"first.pdf"_qs, u"second.pdf"_qs}) {
      const QString pdf = PrintTo(name);
      f.cmdPrint->click();
      EXPECT_EQ(PageCount(pdf), 1) << name.toStdString();
      const QImage page = RenderPage(pdf, 1440, QRect(4000, 0, 4000, 3000));
      ASSERT_FALSE(page.isNull());
      EXPECT_NEAR(InkBox(page, page.rect()).top(), 0, 2);
      EXPECT_FALSE(InkBox(page, QRect(0, 1800, 4000, 1200)).isValid()) << "something below the symbol";
    }
  });
}

// Enter on a size option prints nothing: no button is the window's default.
// Enter on the print button, when it has the focus, prints one page.
TEST_F(QrPrintTest, EnterPrintsOnlyFromThePrintButton) {
  frmMain& w = WindowWithEntries();
  const QString pdf = PrintTo(u"enter.pdf"_qs);
  Open(w, 1, [&](frmQrcode& f) {
    for (QRadioButton* size : f.optSize) {
      size->setFocus();
      QTest::keyClick(size, Qt::Key_Return);
      for (QPushButton* b : f.findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(pdf));
    f.cmdPrint->setFocus();
    QTest::keyClick(f.cmdPrint, Qt::Key_Return);
    EXPECT_EQ(PageCount(pdf), 1);
  });
  EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
}

// After a failed encoding the button prints nothing and shows nothing, also
// on a machine without a printer: the result is looked at before the printer.
TEST_F(QrPrintTest, AFailedEncodingPrintsNoPageAndShowsNothing) {
  for (bool printer : {true, false}) {
    SCOPED_TRACE(printer ? "to a file" : "no printer at all");
    if (!printer && !QPrinterInfo::defaultPrinter().isNull()) continue;
    frmMain& w = WindowWithEntries();
    CardData(1, SlotPersonal, PartValue) = QString(300, u'a');
    const QString pdf = printer ? PrintTo(u"none.pdf"_qs) : QString();
    if (!printer) SetPrinterOutputFile({});
    ui->ClearCalls();
    Open(w, 1, [&](frmQrcode& f) {
      ASSERT_GT(f.QrResult, 3);
      f.cmdPrint->click();
      EXPECT_DOUBLE_EQ(f.PrintTop(), 0);
    });
    if (printer) {
      EXPECT_FALSE(QFile::exists(pdf));
    }
    EXPECT_TRUE(ui->CallsOf(RecordingUi::Kind::MessageBox).empty());
  }
}

TEST_F(QrPrintTest, WithoutAPrinterTheUserIsTold) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  frmMain& w = WindowWithEntries();
  SetPrinterOutputFile({});
  Open(w, 1, [&](frmQrcode& f) { f.cmdPrint->click(); });
  const auto boxes = ui->CallsOf(RecordingUi::Kind::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"印刷できませんでした．．．　　\rプリンタの設定を確認してください。　　"_qs);
  EXPECT_EQ(boxes[0].title, u"エラー"_qs);
}
