// The vCard reader and writer on a file of 1000 handset entries:
//   ReadIntoStoreAndGrid  proc_open as the user runs it: loading window,
//                         store, main grid (offscreen);
//   ReadIntoStore         the reading alone, grid and window left out;
//   ReadAndConvertOnly    the floor: read the file, code page 932 to
//                         UTF-16, split into lines;
//   BuildFile / WriteFile the writer, in memory and put in place on disk;
//   WriteCsv              the CSV export of the same entries, both styles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "codepage_qt.h"
#include "csvexport.h"
#include "models.h"
#include "com_object.h"
#include "com_qt.h"
#include "frmmain.h"
#include "store.h"
#include "vcardreader.h"
#include "vcardwriter.h"

namespace {

// Points to a local of main, which sets it before any benchmark runs. The phonebook and the
// written files go there and are removed with the directory.
QTemporaryDir* gDir = nullptr;

qint64 FileBytes(const QString& path) { return QFileInfo(path).size(); }

// Writes each code page 932 byte as "=" and two uppercase hex digits: ｸ is the byte B8 and becomes
// "=B8". Plain ASCII is escaped too, so a semicolon becomes "=3B".
QString Escaped(const QString& text) {
  QString out;
  for (const char c : cp932::FromQString(text)) {
    // Without the unsigned cast, a byte from 80 up would be negative where char is signed, and B8
    // would come out as "-48". The padding keeps small values at two digits.
    out += u'=' + QString::number(static_cast<unsigned char>(c), 16).toUpper().rightJustified(2, u'0');
  }
  return out;
}

// 1000 cards as a 603SH writes them, with every kind of value.
QString PhonebookPath() {
  // The file is built on the first call, and later calls return the same path, so the benchmarks
  // share one input.
  static QString path;
  if (!path.isEmpty()) return path;
  QString text;
  for (int g = 0; g <= 9; ++g) {
    // Chained arg calls fill the lowest marker left, so the number goes in before the name. The
    // escaped name holds no percent sign that the second call could mistake for a marker.
    text += u"X-GNO:%1=X-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:%2=X-GNL;ENCODING=QUOTED-PRINTABLE;TYPE=UNKNOWN:\r\n"_qs
                .arg(g)
                .arg(Escaped(u"ｸﾞﾙｰﾌﾟ"_qs + QString::number(g)));
  }
  for (int i = 1; i <= 1000; ++i) {
    const QString n = QString::number(i);
    text += u"BEGIN:VCARD\r\nVERSION:2.1\r\n"_qs;
    text += u"N;CHARSET=SHIFT_JIS:山田;太郎"_qs + n + u"\r\n"_qs;
    text += u"SOUND;X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:"_qs + Escaped(u"ﾔﾏﾀﾞ;ﾀﾛｳ"_qs + n) + u"\r\n"_qs;
    // Padding to eight digits keeps the numbers equally long: card 7 gets 09000000007 and
    // 0300000007.
    text += u"TEL;CELL:090"_qs + n.rightJustified(8, u'0') + u"\r\nTEL;VOICE;HOME:03"_qs +
            n.rightJustified(8, u'0') + u"\r\n"_qs;
    text += u"EMAIL;CELL:taro"_qs + n + u"@t.vodafone.ne.jp\r\nEMAIL;INTERNET:taro"_qs + n + u"@example.jp\r\n"_qs;
    // Cards are spread over the ten groups by the last digit of their number: card 23 is in group
    // 3, and card 20 in group 0 with an empty group name.
    text += u"X-CLASS:PUBLIC\r\nX-GNO:%1\r\nX-GN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:%2\r\n"_qs
                .arg(i % 10)
                .arg(i % 10 ? Escaped(u"ｸﾞﾙｰﾌﾟ"_qs + QString::number(i % 10)) : QString());
    text += u"X-REDUCTION:0\r\nX-VFGSH-OWNER:0\r\nX-VFGSH-MDNO:"_qs + n + u"\r\n"_qs;
    text += u"X-VFGSH-RING-FILE:ON;1;song.mid.___\r\nX-VFGSH-VIB-NO:ON;2\r\nX-VFGSH-MBLT-NO:ON1;3;4\r\n"
            u"X-VFGSH-SUBDSP-CP:2\r\nX-VFGSH-SUBDSP-GP:ON;1\r\nX-VFGSH-MRING-FILE:ON;1;mail.mid.___;10\r\n"
            u"X-VFGSH-MVIB-NO:OFF;1\r\nX-VFGSH-MMBLT-NO:OFF;0;0\r\nX-VFGSH-MSUBDSP-CP:0\r\n"
            u"X-VFGSH-PICT-FILE:ON;1;photo.jpg.___\r\nX-VFGSH-MAILH-NO:ON;3\r\n"_qs;
    text += u"NOTE;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:"_qs + Escaped(u"誕生日は5月、ﾃﾆｽ仲間"_qs) +
            u"\r\nX-VFGSH-PHOTO-MAG:0\r\nX-VFGSH-SMAILH-NO:ON;2\r\nX-VFGSH-AAMAIL:OFF\r\nEND:VCARD\r\n"_qs;
  }
  path = gDir->filePath(u"phonebook.vcf"_qs);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  // Written in the code page that the CHARSET fields declare. The file is closed when f goes out
  // of scope, so callers find it complete.
  f.write(cp932::FromQString(text));
  return path;
}

// Lets the vCard reader and writer use the coding object, converting between QString and com::Var
// around each call. One object serves all calls, so LastDecodeFailed asks the same object that did
// the decoding.
class Coder final : public VCardCoder {
 public:
  Coder() : object_(com::CreateObject("Vostrel.HexCoding")) {}
  QString Decode(const QString& coded) override {
    com::Var arg = com::ToVar(coded);
    return com::ToQString(object_->Invoke("Decode", {&arg}));
  }
  bool LastDecodeFailed() override { return object_->Invoke("IsError").Int32() != 0; }
  QString Encode(const QString& text) override {
    com::Var arg = com::ToVar(text);
    return com::ToQString(object_->Invoke("Encode", {&arg}));
  }

 private:
  std::unique_ptr<com::Object> object_;
};

// Stands in for the main window and its grid: it draws nothing and only counts rows, so that the
// reader still gets a row count that follows its own appends and removals. The question about
// group names is answered at once, as nobody is there to reply.
class NoView final : public VCardReadView {
 public:
  void ShowLoadingWindow() override {}
  void ShowProgress(int, int, int) override {}
  void CloseLoadingWindow() override {}
  void RefuseFile() override {}
  void RefuseStoreFull() override {}
  bool AskKeepGroupNames() override { return true; }
  int GridDataRows() override { return rows; }
  void HideGrid() override {}
  void ShowGrid() override {}
  void AppendGridRow() override { ++rows; }
  void RemoveGridRow(int) override { --rows; }
  void WriteGridRow(int) override {}
  void RemoveSortMarks() override {}
  void RefreshGrid() override {}
  // Starts at one, like the grid in BM_ReadIntoStoreAndGrid, which is reset to a header row and
  // one blank data row.
  int rows = 1;
};

void BM_ReadIntoStoreAndGrid(benchmark::State& state) {
  const QString path = PhonebookPath();
  frmMain w;
  MainForm = &w;
  // The form is loaded once, outside the timed loop, so the figure holds only the opening of the
  // file.
  w.Form_Load();
  for (auto _ : state) {
    state.PauseTiming();
    // Puts store and grid back to empty, untimed, before each pass. Otherwise the entries of the
    // pass before would still be there and the row check below would not hold.
    CardData.Clear();
    w.MSFlexGrid1->SetRows(2);
    for (int c = 0; c < 13; ++c) w.MSFlexGrid1->SetTextMatrix(1, c, QString());
    // proc_open takes no argument; the path is handed over in this global.
    OpenFileName = path;
    state.ResumeTiming();
    w.proc_open();
    // 1000 entries and the header row. This also shows that the blank first row was used and not
    // left over.
    if (w.MSFlexGrid1->Rows() != 1001) state.SkipWithError("not 1000 rows");
  }
  // The form is a local and ends with this function, so the global must not go on pointing to it.
  MainForm = nullptr;
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}
BENCHMARK(BM_ReadIntoStoreAndGrid)->Unit(benchmark::kMillisecond);

void BM_ReadIntoStore(benchmark::State& state) {
  const QString path = PhonebookPath();
  Coder coder;
  for (auto _ : state) {
    state.PauseTiming();
    CardData.Clear();
    // A new view for each pass, so that its row count starts at one again, matching the cleared
    // store.
    NoView view;
    state.ResumeTiming();
    const auto r = ReadVCardFile(path, coder, view);
    if (r.cardsRead != 1000) state.SkipWithError("not 1000 cards");
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}
BENCHMARK(BM_ReadIntoStore)->Unit(benchmark::kMillisecond);

// Does no parsing, decoding or storing, so what BM_ReadIntoStore takes beyond this time is the
// cost of those steps.
void BM_ReadAndConvertOnly(benchmark::State& state) {
  const QString path = PhonebookPath();
  for (auto _ : state) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QString text = cp932::ToQString(f.readAll());
    const QStringList lines = text.split(u"\r\n"_qs);
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}
BENCHMARK(BM_ReadAndConvertOnly)->Unit(benchmark::kMillisecond);

// The store is global and may already be filled by a read benchmark, but not when a filter left
// those out. The last entry serves as the sign of a full store; anything less is cleared and read
// again. Call it before the timed loop, since it may read the whole file.
void FillStoreOnce(Coder& coder) {
  if (CardData.HasName(1000)) return;
  CardData.Clear();
  NoView view;
  ReadVCardFile(PhonebookPath(), coder, view);
}

void BM_BuildFile(benchmark::State& state) {
  Coder coder;
  FillStoreOnce(coder);
  for (auto _ : state) benchmark::DoNotOptimize(VCardFileBytes(u"604SH"_qs, coder).size());
}
BENCHMARK(BM_BuildFile)->Unit(benchmark::kMillisecond);

void BM_WriteFile(benchmark::State& state) {
  Coder coder;
  FillStoreOnce(coder);
  const QString out = gDir->filePath(u"written.vcf"_qs);
  // Each pass writes to the same path, so from the second one on it replaces an existing file.
  for (auto _ : state) WriteVCardFile(out, u"604SH"_qs, coder);
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

// The same 1000 entries written as CSV for the V-series layout, both styles.
void BM_WriteCsv(benchmark::State& state) {
  Coder coder;
  FillStoreOnce(coder);
  // SetModelTable takes no argument, so the model code has to be set before it is called. Both are
  // global state and stay changed after this benchmark.
  ModelCode = u"604SH"_qs;
  SetModelTable();
  // Argument 1 selects the edited style; any other value, here 2, selects the raw one.
  const CsvStyle style = state.range(0) == 1 ? CsvStyle::Edited : CsvStyle::Raw;
  const QString out = gDir->filePath(u"written.csv"_qs);
  for (auto _ : state) WriteCsvExport(out, ModelCode, style);
  state.SetLabel(style == CsvStyle::Edited ? "edited values" : "raw values");
}
BENCHMARK(BM_WriteCsv)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

// Has its own main because the form needs a QApplication and the benchmarks need the temporary
// directory, and both must outlive the runs.
int main(int argc, char** argv) {
  // Must come before the QApplication, which chooses its platform when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = &dir;
  benchmark::Initialize(&argc, argv);
  // Qt and the benchmark library have taken out the options they know by now, so whatever is left
  // is unknown and ends the program with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
