// What the QR window tests start from: a loaded main window with entries, and
// a way to open the QR code window for a row and act on it while it is shown.
#pragma once

#include <QDir>
#include <QImage>
#include <functional>

#include "frmqrcode.h"
#include "mainwindow_fixture.h"
#include "qrmodules.h"
#include "store.h"

class QrWindowTest : public MainWindowTest {
 protected:
  void TearDown() override {
    SetQrModuleFolder({});
    MainWindowTest::TearDown();
  }

  // A loaded main window with `n` entries named 名前1.. with memory numbers.
  frmMain& WindowWithEntries(int n = 3) {
    frmMain& w = LoadedWindow();
    FillEntries(w, n);
    return w;
  }

  // Opens the window for grid row `row` through the QR command and runs
  // `body` while it is shown; closes it afterwards when `body` did not.
  void Open(frmMain& w, int row, const std::function<void(frmQrcode&)>& body) {
    w.MSFlexGrid1->SetRow(row);
    ui->DriveModal([&](QDialog& d) {
      auto& f = dynamic_cast<frmQrcode&>(d);
      body(f);
      if (f.isVisible()) f.cmdClose->click();
    });
    w.pmnuQrcode_Click();
  }

  // The bytes the symbol must carry: the codes given to the encoder.
  static QByteArray Payload(const frmQrcode& f);

  // Dark pixels (exactly black) of an image inside a rectangle.
  static int DarkPixels(const QImage& image, const QRect& area);
};
