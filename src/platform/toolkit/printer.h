// The printer as the forms use it: one job at a time on the system's default
// printer, drawn in twips from the top left corner of the printable area.
// The job starts with the first drawing and is sent by EndDoc; a job in which
// nothing was drawn sends no page at all.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

// The run-time error a printer raises when there is none or it refuses the job.
inline constexpr int ErrPrinterError = 482;

class PrinterDevice {
 public:
  PrinterDevice();
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // The size of the printable area in twips. Raises the printer error when
  // there is no printer.
  double ScaleWidth();
  double ScaleHeight();

  // The drawing position in twips.
  double CurrentX = 0;
  double CurrentY = 0;

  QFont Font() const { return font_; }
  // The width of a text in the current font, in twips.
  double TextWidth(const QString& text);

  // A filled box from (x1, y1) to (x2, y2), in twips. Boxes of one colour
  // drawn one after another are filled as one shape, so that boxes which meet
  // show no hairline between them however the page is rasterised.
  void FillBox(double x1, double y1, double x2, double y2, const QColor& color);
  // Prints one line of text with its top at the drawing position; the
  // position then moves to the start of the next line.
  void Print(const QString& text);
  // Ends the job and sends its page; the next drawing starts a new job.
  void EndDoc();

 private:
  QPrinter& Device();
  QPainter& Painter();
  double DevicePerTwip();
  // Fills the boxes gathered so far.
  void FlushBoxes();

  QFont font_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  QPainterPath boxes_;
  QColor boxColor_;
};

// The printer of the program.
PrinterDevice& Printer();

// Sends every later job to this PDF file (A4, no margins) instead of the
// default printer; the empty path goes back to the default printer. Tests
// use it, since a test machine has no printer.
void SetPrinterOutputFile(const QString& pdfPath);
