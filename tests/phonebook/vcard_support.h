// What the vCard reader and writer tests share: a stand-in for the coding
// object, a stand-in for the main window, and the fixtures.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "codepage_qt.h"
#include "gridrows.h"
#include "store.h"
#include "vcardreader.h"

using namespace Qt::StringLiterals;

// The coding object's contract: Encode escapes every Shift_JIS byte as "="
// and two lower-case hex digits; Decode turns "=" and two hex digits into a
// byte and lets everything else stand for itself.
class TestCoder final : public VCardCoder {
 public:
  QString Decode(const QString& coded) override {
    ++decodes;
    if (failAtDecode == decodes) throw std::runtime_error("decoding failed");
    if (failDecodesOf.contains(coded)) {
      lastFailed = true;
      return u"<failed>"_s;
    }
    lastFailed = false;
    const QByteArray in = cp932::FromQString(coded);
    QByteArray out;
    for (qsizetype i = 0; i < in.size();) {
      if (in[i] == '=' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
        out += static_cast<char>(in.mid(i + 1, 2).toInt(nullptr, 16));
        i += 3;
        continue;
      }
      out += in[i++];
    }
    return cp932::ToQString(out);
  }
  bool LastDecodeFailed() override { return lastFailed; }
  QString Encode(const QString& text) override {
    QString out;
    for (const char c : cp932::FromQString(text)) {
      out += u'=' + QString::number(static_cast<unsigned char>(c), 16).rightJustified(2, u'0');
    }
    return out;
  }

  int decodes = 0;
  int failAtDecode = 0;         // throw at this Decode (1 = the first)
  QStringList failDecodesOf;    // these decode with a failure reported
  bool lastFailed = false;
};

// The main window as the reader sees it: a grid of text rows and a record of
// what was shown and asked.
class FakeView final : public VCardReadView {
 public:
  FakeView() { rows.push_back(Blank()); }

  void ShowLoadingWindow() override { events.push_back("show"); ++windowsOpen; }
  void ShowProgress(int percent, int cardsRead, int cardsInFile) override {
    progress.push_back(std::to_string(percent) + "% " + std::to_string(cardsRead) + "/" +
                       std::to_string(cardsInFile));
  }
  void CloseLoadingWindow() override { events.push_back("close"); --windowsOpen; }
  void RefuseFile() override { events.push_back("refuse"); }
  void RefuseStoreFull() override { events.push_back("full"); }
  bool AskKeepGroupNames() override {
    events.push_back("ask");
    return keepGroupNames;
  }
  int GridDataRows() override { return static_cast<int>(rows.size()); }
  void HideGrid() override { hidden = true; }
  void ShowGrid() override { hidden = false; }
  void AppendGridRow() override { rows.push_back(Blank()); }
  void RemoveGridRow(int row) override {
    ASSERT_EQ(row, GridDataRows()) << "only the row the reading appended goes";
    ASSERT_GT(row, 1);
    rows.pop_back();
  }
  void WriteGridRow(int row) override { rows.at(static_cast<std::size_t>(row - 1)) = GridRowTexts(row); }
  void RemoveSortMarks() override { events.push_back("marks"); }
  void RefreshGrid() override {
    events.push_back("refresh");
    for (int r = 1; r <= GridDataRows(); ++r) WriteGridRow(r);
  }

  // Puts the rows of entries 1..n into the grid, as a loaded list has them.
  void ShowEntries(int n) {
    rows.clear();
    for (int r = 1; r <= std::max(1, n); ++r) rows.push_back(GridRowTexts(r));
  }

  static QStringList Blank() {
    QStringList l;
    for (int c = 0; c < GridColumns; ++c) l << QString();
    return l;
  }

  std::vector<QStringList> rows;
  std::vector<std::string> events;
  std::vector<std::string> progress;
  bool keepGroupNames = true;
  bool hidden = false;
  int windowsOpen = 0;
};

inline QString FixturePath(const QString& name) {
  const char* root = std::getenv("PELORIN_FIXTURES");
  return QDir(QString::fromLocal8Bit(root ? root : "tests/fixtures")).filePath(u"vcard/"_s + name);
}

inline QByteArray Fixture(const QString& name) {
  QFile f(FixturePath(name));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "missing fixture " << name.toStdString();
    return {};
  }
  return f.readAll();
}

// Text lines as a file holds them: Shift_JIS, CR LF after each.
inline QByteArray FileOf(const QStringList& lines, const char* eol = "\r\n") {
  QByteArray out;
  for (const QString& l : lines) out += cp932::FromQString(l) + eol;
  return out;
}

inline VCardReadResult ReadBytes(const QByteArray& bytes, VCardCoder& coder, VCardReadView& view) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return ReadVCardDevice(buffer, coder, view);
}

// A group line as the writer writes it, for the coded name `coded`.
inline QString GroupLine(int n, const QString& coded) {
  return u"X-GNO:"_s + QString::number(n) + u"=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:"_s + coded +
         u"=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:"_s;
}

// A file of `n` small cards with memory numbers 10.. and names "名前1"...
inline QByteArray CardsFile(int n, int firstNo = 1) {
  QByteArray out;
  out.reserve(n * 120);
  for (int i = firstNo; i < firstNo + n; ++i) {
    out += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:";
    out += cp932::FromQString(u"名前"_s + QString::number(i));
    out += "\r\nTEL;CELL:090" + QByteArray::number(i).rightJustified(8, '0');
    out += "\r\nX-GNO:" + QByteArray::number(i % 10) + "\r\nX-JPG-MDNO:" + QByteArray::number(9 + i) +
           "\r\nEND:VCARD\r\n";
  }
  return out;
}
