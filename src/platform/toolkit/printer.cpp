/*
 * Draws a print job in twips on a printer and painter that are made only when first needed.
 * Measuring needs just Device, while the first drawing goes through Painter, which begins the job.
 * Filled boxes are gathered in a path and reach the page only when the colour changes, text is
 * printed or the job ends. EndDoc finishes the painter and drops the printer, so the next use sets
 * up both anew.
 */
#include "printer.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "runtime_error.h"

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

QString& OutputFile() {
  static QString path;
  return path;
}

[[noreturn]] void PrinterFailure(const QString& why) {
  throw RuntimeError(ErrPrinterError, u"Printer error: "_qs + why);
}
}  // namespace

void SetPrinterOutputFile(const QString& pdfPath) { OutputFile() = pdfPath; }

PrinterDevice& Printer() {
  static PrinterDevice p;
  return p;
}

PrinterDevice::PrinterDevice() : font_(u"ＭＳ Ｐゴシック"_qs) { font_.setPointSizeF(12); }

PrinterDevice::~PrinterDevice() = default;

QPrinter& PrinterDevice::Device() {
  if (printer_) return *printer_;
  std::unique_ptr<QPrinter> p;
  // The output path is looked at only here, so a device already made keeps its target until EndDoc
  // releases it.
  if (!OutputFile().isEmpty()) {
    p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(OutputFile());
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  } else {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) PrinterFailure(u"no printer"_qs);
    p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  // With full page off, the origin is the corner of the printable area, so drawing code adds no
  // margins.
  p->setFullPage(false);
  p->setDocName(QCoreApplication::applicationName());
  printer_ = std::move(p);
  return *printer_;
}

// At 600 dots per inch this is 600 / 1440, so 1440 twips span 600 dots.
double PrinterDevice::DevicePerTwip() { return Device().resolution() / kTwipsPerInch; }

double PrinterDevice::ScaleWidth() {
  return Device().pageLayout().paintRect(QPageLayout::Millimeter).width() * kTwipsPerMm;
}

double PrinterDevice::ScaleHeight() {
  return Device().pageLayout().paintRect(QPageLayout::Millimeter).height() * kTwipsPerMm;
}

QPainter& PrinterDevice::Painter() {
  if (painter_) return *painter_;
  QPrinter& dev = Device();
  auto p = std::make_unique<QPainter>();
  if (!p->begin(&dev)) {
    // Dropping the device makes the next attempt look up the printer afresh.
    printer_.reset();
    PrinterFailure(u"the printer refused the job"_qs);
  }
  p->setRenderHint(QPainter::Antialiasing, false);
  painter_ = std::move(p);
  return *painter_;
}

double PrinterDevice::TextWidth(const QString& text) {
  const QFontMetricsF fm(font_, &Device());
  return fm.horizontalAdvance(text) / DevicePerTwip();
}

void PrinterDevice::FillBox(double x1, double y1, double x2, double y2, const QColor& color) {
  Painter();  // the job starts with the first drawing
  // Boxes of the earlier colour are painted first, so a later box still lies on top where they
  // overlap.
  if (!boxes_.isEmpty() && color != boxColor_) FlushBoxes();
  const double k = DevicePerTwip();
  boxes_.addRect(QRectF(QPointF(std::min(x1, x2) * k, std::min(y1, y2) * k),
                        QPointF(std::max(x1, x2) * k, std::max(y1, y2) * k)));
  boxColor_ = color;
}

void PrinterDevice::FlushBoxes() {
  if (boxes_.isEmpty() || !painter_) return;
  // Winding fill keeps overlapping boxes solid; the odd-even rule would leave a hole where two of
  // them overlap.
  boxes_.setFillRule(Qt::WindingFill);
  painter_->fillPath(boxes_.simplified(), boxColor_);
  boxes_.clear();
}

void PrinterDevice::Print(const QString& text) {
  QPainter& p = Painter();
  FlushBoxes();
  const double k = DevicePerTwip();
  p.setFont(font_);
  p.setPen(Qt::black);
  // The drawing position is the text's top; Qt places text by its baseline.
  const QFontMetricsF fm(font_, &Device());
  p.drawText(QPointF(CurrentX * k, CurrentY * k + fm.ascent()), text);
  CurrentX = 0;
  CurrentY += fm.height() / k;
}

void PrinterDevice::EndDoc() {
  FlushBoxes();
  boxes_.clear();
  if (painter_) {
    // The painter draws on the printer, so it has to end before the printer is released.
    painter_->end();
    painter_.reset();
  }
  printer_.reset();
  CurrentX = 0;
  CurrentY = 0;
}
