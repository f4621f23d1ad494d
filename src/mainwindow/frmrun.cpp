#include "frmrun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWindow>

#include "twips.h"
#include "uiservices.h"

frmRun* RunForm = nullptr;

namespace {

// The window's inside, in twips.
constexpr int kClientWidth = 4500;
constexpr int kClientHeight = 2040;

QLabel* NewLabel(QWidget* parent, const char* name, Qt::Alignment align, int left, int top, int width,
                 int height) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(align);
  l->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  return l;
}

}  // namespace

frmRun::frmRun() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName(u"frmRun"_qs);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(u"読み込み中．．．"_qs);
  setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

  // Top to bottom: the waiting text and the counts, centred; the bar across
  // the window; the percentage at the right below the bar, then "%".
  Label1 = NewLabel(this, "Label1", Qt::AlignHCenter | Qt::AlignTop, 120, 120, 4260, 840);
  Label4 = NewLabel(this, "Label4", Qt::AlignHCenter | Qt::AlignVCenter, 120, 990, 4260, 270);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_qs);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry(TwipsToPixels(120), TwipsToPixels(1290), TwipsToPixels(4260), TwipsToPixels(300));
  Label2 = NewLabel(this, "Label2", Qt::AlignRight | Qt::AlignVCenter, 3240, 1650, 900, 270);
  Label3 = NewLabel(this, "Label3", Qt::AlignLeft | Qt::AlignVCenter, 4170, 1650, 210, 270);
  Label3->setText(u"%"_qs);
}

frmRun::~frmRun() {
  if (RunForm == this) RunForm = nullptr;
}

void frmRun::Form_Load() {
  Label1->setText(DisplayText(u"読み込み中です．．．\r\rしばらくお待ち下さいm(_ _)m"_qs));
}

void frmRun::ShowNow() {
  painted_.invalidate();
  show();
  // A new window on a real display can be drawn on only once the window
  // system has mapped it; until then only that news is let through, never
  // the user's input.
  QElapsedTimer waited;
  waited.start();
  while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
  repaint();
}

void frmRun::SetProgress(int percent, int cardsRead, int cardsInFile) {
  ProgressBar1->setValue(percent);
  Label2->setText(QString::number(ProgressBar1->value()));
  Label4->setText(QString::number(cardsRead) + u" / "_qs + QString::number(cardsInFile));
  // Painted at once, as no event is processed during the reading; but no
  // more often than a screen can show it: a thousand paints would take
  // longer than the reading itself. The first and the last card always
  // show.
  if (cardsRead > 1 && cardsRead < cardsInFile && painted_.isValid() && painted_.elapsed() < kPaintIntervalMs) {
    return;
  }
  ProgressBar1->repaint();
  Label2->repaint();
  Label4->repaint();
  painted_.start();
}

void frmRun::Unload() {
  unloading_ = true;
  close();
}

void frmRun::closeEvent(QCloseEvent* e) {
  // The reading owns the window: the close box does not end it halfway.
  if (unloading_) {
    e->accept();
  } else {
    e->ignore();
  }
}
