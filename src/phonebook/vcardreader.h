// Reading a handset's phonebook file (vCard 2.1, Shift_JIS) into the record
// store CardData and the group names GroupName.
//
// A file is read into an empty list (a new reading, from entry 1) or after
// the entries the grid shows (an add reading, in which the user chooses
// whether the file's group names replace the current ones). Lines end at CR
// LF, at a lone CR or at a lone LF. Ahead of the first card, "X-GNO:" lines
// define group names; a card runs from "BEGIN:VCARD" to a line whose property
// name is "END"; every property line goes into its fixed slot of the current
// entry, with the reading, the personal data and the group names decoded
// through the coding object. Each card is read into an emptied entry, and the
// entries behind the last one read are emptied, so no values of earlier
// entries mix with the file's. Reading stops after the card that fills entry
// 1000.
//
// Everything the user sees while this runs (the loading window, the question
// of the add reading, the messages, the main grid) goes through a
// VCardReadView, so this part knows nothing of windows.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "vcardcoder.h"

class VCardReadView {
 public:
  virtual ~VCardReadView() = default;

  // The loading window: shown and painted before the file is opened, told
  // the progress at the start of every card, closed when the reading ends,
  // also when it is refused or fails.
  virtual void ShowLoadingWindow() = 0;
  virtual void ShowProgress(int percent, int cardsRead, int cardsInFile) = 0;
  virtual void CloseLoadingWindow() = 0;

  // The file's first line is neither a card nor a group definition.
  virtual void RefuseFile() = 0;
  // An add reading into a store that already holds 1000 entries.
  virtual void RefuseStoreFull() = 0;
  // The question of an add reading: true keeps the current group names.
  virtual bool AskKeepGroupNames() = 0;
  // An add reading has been decided on: entries will be added to the list,
  // even if the reading fails later on.
  virtual void AddReadingStarts() {}

  // The main grid: data rows 1..GridDataRows() show entries 1..; hiding
  // stops its drawing until it is shown again.
  virtual int GridDataRows() = 0;
  virtual void HideGrid() = 0;
  virtual void ShowGrid() = 0;
  virtual void AppendGridRow() = 0;
  virtual void RemoveGridRow(int row) = 0;
  virtual void WriteGridRow(int row) = 0;
  // Takes the sort marks off the header texts of columns 1 to 12.
  virtual void RemoveSortMarks() = 0;
  // Rewrites every row and the entry count.
  virtual void RefreshGrid() = 0;
};

struct VCardReadResult {
  bool refused = false;    // not a vCard file: nothing changed
  bool storeFull = false;  // add reading into a full store: nothing changed
  bool appended = false;   // an add reading that read the file
  int cardsInFile = 0;
  int cardsRead = 0;
};

// Reads the file at `path`. A path that names no regular file, or a file that
// cannot be opened or read, raises RuntimeError; what was read before a
// failure stays in the store and is shown in the grid.
VCardReadResult ReadVCardFile(const QString& path, VCardCoder& coder, VCardReadView& view);

// The same over an open, seekable device (an in-memory file, for instance).
VCardReadResult ReadVCardDevice(QIODevice& device, VCardCoder& coder, VCardReadView& view);

// ---- Pieces of the reading, for tests and measurements ----

// Whether a file whose first bytes are `head` is taken as a vCard file: the
// first line's text before its first ":" (the whole line without one) is
// exactly "BEGIN" or "X-GNO". Seven bytes decide it.
bool IsVCardHead(const QByteArray& head);

// Splits a device's bytes into lines: a line ends at CR LF, a lone CR or a
// lone LF; a last line without an end is a line too.
class VCardLineReader {
 public:
  explicit VCardLineReader(QIODevice& device);
  // The next line's bytes, without its end; false at the end of the device.
  // A failing device raises RuntimeError.
  bool Next(QByteArray& line);

 private:
  bool Fill();

  QIODevice& device_;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  bool atEnd_ = false;
};

// A line's text: plain ASCII as it is, anything else through code page 932.
QString VCardLineText(const QByteArray& bytes);
