// The File menu: Open, Save As, Close, Quit, files dropped on the grid, and
// the shut-down.
#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <sys/stat.h>

#include "csvexport.h"
#include "formgeometry.h"
#include "frmcsv.h"
#include "frmmain.h"
#include "models.h"
#include "nativepath.h"
#include "numeric.h"
#include "paths.h"
#include "runtime_error.h"
#include "store.h"
#include "uiservices.h"

namespace {

bool g_terminating = false;

void EndTheProgram() {
  g_terminating = true;
  QApplication::exit(0);
}

const QString kNotVcard = u"vCardファイルではありません．．．　　"_qs;

void ShowError(const QString& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs); }

// A file the desktop would list as an ordinary one: a regular file that is
// not hidden (its name does not start with ".").
bool IsOrdinaryFile(const QString& path) {
  struct stat st {};
  if (::stat(NativePath(path).constData(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (path.sliced(path.lastIndexOf(u'/') + 1).startsWith(u'.')) return false;
  QString copy = path;
  return FileExists(copy);
}

}  // namespace

void (*frmMain::EndProgram)() = &EndTheProgram;

// ---- Open -------------------------------------------------------------------------

void frmMain::AfterOpen(bool storeWasEmpty, bool imported) {
  UpdateEntryCount();
  // A new reading leaves nothing unsaved; entries added to a list, or imported
  // from CSV, are in no phonebook file yet.
  if (imported || OpenAppended) DirtyFlag = u"1"_qs;
  else if (storeWasEmpty) DirtyFlag = u"0"_qs;
}

void frmMain::AfterOpenFailed(int entriesBefore) {
  // A failure inside the reader or the import must not end the program;
  // what it had already added to the list is in no file yet.
  UpdateEntryCount();
  if (OpenAppended || CardData.CountByName() != entriesBefore) DirtyFlag = u"1"_qs;
  ShowError(kNotVcard);
}

void frmMain::mnuOpen_Click() {
  FileDialogRequest req;
  req.title = u"ファイルを開く"_qs;
  req.filter = u"vCard (*.vcf)|*.vcf|ｶﾝﾏ区切り(*.csv)|*.csv"_qs;
  req.filterIndex = 1;
  req.owner = this;
  const QString path = Ui().OpenFileDialog(req);
  if (path.isEmpty()) return;
  OpenFileName = path;
  if (!FileExists(OpenFileName)) return;
  repaint();
  const bool wasEmpty = CardData.IsEmpty() && MSFlexGrid1->Rows() == 2;
  const int entriesBefore = CardData.CountByName();
  OpenAppended = false;
  try {
    bool imported = false;
    {
      ScopedWaitCursor wait(MSFlexGrid1);
      if (GetExtension(OpenFileName) == u"VCF") proc_open();
      else imported = ShowCsvImport();
    }
    AfterOpen(wasEmpty, imported);
  } catch (const std::exception&) {
    AfterOpenFailed(entriesBefore);
  }
}

void frmMain::MSFlexGrid1_OLEDragDrop(const QStringList& files) {
  const bool wasEmpty = CardData.IsEmpty() && MSFlexGrid1->Rows() == 2;
  const int entriesBefore = CardData.CountByName();
  OpenAppended = false;
  try {
    if (files.isEmpty()) throw RuntimeError(ErrInvalidCall, u"the drop carries no file"_qs);
    const QString path = files.first();
    if (!IsOrdinaryFile(path)) {
      ShowError(u"ファイルをドロップしてください．．．　　"_qs);
      return;
    }
    const QString ext = GetExtension(path);
    bool imported = false;
    if (ext == u"VCF") {
      OpenFileName = path;
      ScopedWaitCursor wait(MSFlexGrid1);
      proc_open();
    } else if (ext == u"CSV") {
      OpenFileName = path;
      ScopedWaitCursor wait(MSFlexGrid1);
      imported = ShowCsvImport();
    } else {
      ShowError(kNotVcard);
      return;
    }
    AfterOpen(wasEmpty, imported);
  } catch (const std::exception&) {
    AfterOpenFailed(entriesBefore);
  }
}

// ---- Save As ----------------------------------------------------------------------

void frmMain::mnuStore_Click() {
  try {
    FileDialogRequest req;
    req.title = u"名前を付けて保存"_qs;
    req.filter = u"vCard形式 (*.vcf)|*.vcf|csv形式 (*.csv)|*.csv"_qs;
    req.filterIndex = 1;
    req.owner = this;
    const QString path = Ui().SaveFileDialog(req);
    if (path.isEmpty()) return;
    SaveFileName = path;
    repaint();
    const QString ext = GetExtension(SaveFileName);
    if (FileExists(SaveFileName)) {
      const QString q = DisplayPath(SaveFileName) + u"は既に存在します。"_qs + u'\r' + u"上書きしますか？"_qs;
      if (MsgBox(q, MsgButtons::YesNo, MsgIcon::Exclamation, u"警告"_qs) == MsgAnswer::No) return;
    }
    if (ext == u"VCF") {
      proc_write();
    } else {
      frmCsv dlg(this);
      Ui().ShowModal(dlg, this);
      if (CsvDlgResult == u"c") return;
      const bool edited = CsvEditMode == 1;
      if (ModelCode == u"SH51") edited ? proc_write_csv51a() : proc_write_csv51b();
      else if (ModelCode == u"SH52") edited ? proc_write_csv52a() : proc_write_csv52b();
      else if (ModelCode == u"SH53") edited ? proc_write_csv53a() : proc_write_csv53b();
      else if (IsVSeriesModel(ModelCode)) edited ? proc_write_csv601a() : proc_write_csv601b();
      // No writer for the model: nothing was written, and that is an error.
      else throw RuntimeError(ErrInvalidCall, u"no CSV layout for the model"_qs);
    }
    SaveDone = u"1"_qs;
    DirtyFlag = u"0"_qs;
  } catch (const std::exception& e) {
    const auto* re = dynamic_cast<const RuntimeError*>(&e);
    QString text = re && re->Number() == ErrPermissionDenied
                       ? DisplayPath(SaveFileName) + u"は他で使用中です。　　　"_qs
                       : u"データ書き込み中にエラーが発生しました。　　　"_qs;
    text += u'\r' + u"確認してもう一度やり直してください。　　"_qs;
    ShowError(text);
  }
}

void frmMain::proc_write_csv51a() { WriteCsvExport(SaveFileName, u"SH51"_qs, CsvStyle::Edited); }
void frmMain::proc_write_csv51b() { WriteCsvExport(SaveFileName, u"SH51"_qs, CsvStyle::Raw); }
// The SH52 and SH53 writers are one and the same: the two models share their
// layout, and the names come from the tables of the current model, which also
// decides how its lamp colours are numbered.
namespace {
QString Sh52LayoutModel() { return ModelCode == u"SH52" ? u"SH52"_qs : u"SH53"_qs; }
}  // namespace
void frmMain::proc_write_csv52a() { WriteCsvExport(SaveFileName, Sh52LayoutModel(), CsvStyle::Edited); }
void frmMain::proc_write_csv52b() { WriteCsvExport(SaveFileName, Sh52LayoutModel(), CsvStyle::Raw); }
void frmMain::proc_write_csv53a() { proc_write_csv52a(); }
void frmMain::proc_write_csv53b() { proc_write_csv52b(); }
void frmMain::proc_write_csv601a() { WriteCsvExport(SaveFileName, ModelCode, CsvStyle::Edited); }
void frmMain::proc_write_csv601b() { WriteCsvExport(SaveFileName, ModelCode, CsvStyle::Raw); }

// ---- Close and Quit ---------------------------------------------------------------

void frmMain::mnuClose_Click() {
  if (DirtyFlag == u"1") {
    const MsgAnswer a = MsgBox(u"現在のデータを保存しますか？　　　"_qs, MsgButtons::YesNoCancel,
                               MsgIcon::Information, u"保存の確認"_qs);
    if (a == MsgAnswer::Yes) {
      SaveDone = u"0"_qs;
      mnuStore_Click();
      if (SaveDone == u"0") return;
    } else if (a != MsgAnswer::No) {
      return;
    }
  }
  MSFlexGrid1->SetRedraw(false);
  while (MSFlexGrid1->Rows() > 2) MSFlexGrid1->RemoveItem(MSFlexGrid1->Rows() - 1);
  MSFlexGrid1->SetRedraw(true);
  // Column 0, the renumber mark, keeps its text until the grid is filled again.
  for (int c = 1; c <= 12; ++c) MSFlexGrid1->SetTextMatrix(1, c, {});
  CardData.Clear();
  SetDefaultGroupNames();
  StatusBar1->SetPanelText(1, {});
  DirtyFlag = u"0"_qs;
}

void frmMain::mnuQuit_Click() {
  int16_t cancel = 0;
  Form_Unload(cancel);
}

void frmMain::Form_Unload(int16_t& Cancel) {
  if (DirtyFlag == u"1") {
    const MsgAnswer a = MsgBox(u"現在のデータを保存しますか？　　　"_qs, MsgButtons::YesNoCancel,
                               MsgIcon::Information, u"保存の確認"_qs);
    if (a == MsgAnswer::Yes) {
      SaveDone = u"0"_qs;
      mnuStore_Click();
      if (SaveDone == u"0") {
        Cancel = 1;
        return;
      }
    } else if (a != MsgAnswer::No) {
      Cancel = 1;
      return;
    }
  }

  // Every other window of the program goes first, the newest first.
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (auto it = tops.crbegin(); it != tops.crend(); ++it) {
    QWidget* w = *it;
    if (w != this && w->isVisible() && !w->inherits("QMenu")) w->close();
  }

  // The layout goes to the settings in one write: a Quit cut short leaves
  // the layout of the run before whole, never a part of this one.
  const int state = FormWindowState(*this);
  if (state != 1) {
    QList<SettingValue> layout{{u"WindowState"_qs, QString::number(state)}};
    if (state == 0) {
      const auto single = [](double v) { return SingleToText(static_cast<float>(v)); };
      layout += {{u"MainLeft"_qs, single(FormLeft(*this))},
                 {u"MainTop"_qs, single(FormTop(*this))},
                 {u"MainWidth"_qs, single(FormWidth(*this))},
                 {u"MainHeight"_qs, single(FormHeight(*this))},
                 {u"GridWidth"_qs, single(MSFlexGrid1->WidthTwips())},
                 {u"GridHeight"_qs, single(MSFlexGrid1->HeightTwips())}};
      for (int c = 0; c <= 12; ++c) {
        layout += {u"ColWidth"_qs + QString::number(c), QString::number(RoundToLong(MSFlexGrid1->ColWidth(c)))};
      }
    }
    SaveAppSettings(layout);
  }
  EndProgram();
}

void frmMain::closeEvent(QCloseEvent* e) {
  if (g_terminating) {
    e->accept();
    return;
  }
  int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel) e->ignore();
  else e->accept();
}
