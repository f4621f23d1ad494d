// Reading and writing vCard files from the main window: the phonebook's
// reader and writer with the main window's coding object, its grid, its
// loading window and its message boxes.
#include <memory>
#include <new>

#include "com_qt.h"
#include "formgeometry.h"
#include "frmmain.h"
#include "frmrun.h"
#include "runtime_error.h"
#include "store.h"
#include "uiservices.h"
#include "vcardreader.h"
#include "vcardwriter.h"

namespace {

constexpr int ErrObjectNotSet = 91;
constexpr int ErrOutOfMemory = 7;

// The main window's coding object as the reader and writer call it.
class ComCoder final : public VCardCoder {
 public:
  explicit ComCoder(com::Object* object) : object_(object) {
    if (!object_) throw RuntimeError(ErrObjectNotSet, u"The coding object is not available"_qs);
  }

  QString Decode(const QString& coded) override {
    com::Var arg = com::ToVar(coded);
    const com::Var result = object_->Invoke("Decode", {&arg});
    return com::ToQString(result);
  }

  bool LastDecodeFailed() override { return object_->Invoke("IsError").Int32() != 0; }

  QString Encode(const QString& text) override {
    com::Var arg = com::ToVar(text);
    const com::Var result = object_->Invoke("Encode", {&arg});
    return com::ToQString(result);
  }

 private:
  com::Object* object_;
};

// Runs a file procedure; whatever stops it reaches the caller as the
// program's run-time error.
template <typename F>
void AsRuntimeError(F f) {
  try {
    f();
  } catch (const RuntimeError&) {
    throw;
  } catch (const com::Error& e) {
    throw RuntimeError(static_cast<int>(e.code()), QString::fromLatin1(e.what()));
  } catch (const std::bad_alloc&) {
    throw RuntimeError(ErrOutOfMemory);
  } catch (const std::exception& e) {
    throw RuntimeError(ErrPathFileAccess, QString::fromLocal8Bit(e.what()));
  }
}

// What the reading shows and asks, in the main window and its loading window.
class MainReadView final : public VCardReadView {
 public:
  explicit MainReadView(frmMain& main) : main_(main) {}
  ~MainReadView() override { CloseLoadingWindow(); }

  void ShowLoadingWindow() override {
    CloseLoadingWindow();
    run_ = std::make_unique<frmRun>();
    RunForm = run_.get();
    run_->Form_Load();
    // Over the middle of the main window, where the user is looking.
    if (main_.isVisible()) {
      CenterOnOwner(*run_, &main_);
    }
    run_->ShowNow();
  }
  void ShowProgress(int percent, int cardsRead, int cardsInFile) override {
    if (run_) run_->SetProgress(percent, cardsRead, cardsInFile);
  }
  void CloseLoadingWindow() override {
    if (!run_) return;
    run_->Unload();
    run_.reset();
  }

  void RefuseFile() override {
    MsgBox(u"vCardファイルではないようです．．．　　"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
  }
  void RefuseStoreFull() override {
    MsgBox(u"これ以上追加できません！　　　"_qs, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
  }
  bool AskKeepGroupNames() override {
    return MsgBox(u"追加モードとなります。現在のグループ情報を保持しますか？　　　"_qs, MsgButtons::YesNo,
                  MsgIcon::Question, u"質問"_qs, 1) == MsgAnswer::Yes;
  }

  void AddReadingStarts() override { main_.OpenAppended = true; }

  int GridDataRows() override { return main_.MSFlexGrid1->Rows() - 1; }
  void HideGrid() override { main_.MSFlexGrid1->SetRedraw(false); }
  void ShowGrid() override { main_.MSFlexGrid1->SetRedraw(true); }
  void AppendGridRow() override { main_.MSFlexGrid1->AddItem(QString()); }
  void RemoveGridRow(int row) override { main_.MSFlexGrid1->RemoveItem(row); }
  void WriteGridRow(int row) override { main_.WriteGridRow(row); }
  void RemoveSortMarks() override {
    for (int c = 1; c <= 12; ++c) {
      QString text = main_.MSFlexGrid1->TextMatrix(0, c);
      if (!text.contains(u"▲ ") && !text.contains(u"▼ ")) continue;
      text.remove(u"▲ "_qs);
      text.remove(u"▼ "_qs);
      main_.MSFlexGrid1->SetTextMatrix(0, c, text);
    }
  }
  void RefreshGrid() override { main_.Grid_refresh(); }

 private:
  frmMain& main_;
  std::unique_ptr<frmRun> run_;
};

}  // namespace

void frmMain::proc_open() {
  // Set by the view as soon as an add reading begins, so that a reading that
  // fails halfway still counts as having added to the list.
  OpenAppended = false;
  AsRuntimeError([&] {
    ComCoder coder(HexCoder.get());
    MainReadView view(*this);
    ReadVCardFile(OpenFileName, coder, view);
  });
}

void frmMain::proc_write() {
  AsRuntimeError([&] {
    ComCoder coder(HexCoder.get());
    WriteVCardFile(SaveFileName, ModelCode, coder);
  });
}
