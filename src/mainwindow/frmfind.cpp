#include "frmfind.h"

#include "buttonkeys.h"
#include "formparts.h"
#include "frmfindex.h"
#include "frmmain.h"
#include "gridsearch.h"
#include "store.h"
#include "uiservices.h"

using namespace formparts;

QString FindDialogCaption(int column) {
  switch (column) {
    case 0: return u"ﾘﾅﾝﾊﾞｰ禁止で検索"_qs;
    case 1: return u"ﾒﾓﾘNo.で検索"_qs;
    case 2: return u"ｸﾞﾙｰﾌﾟで検索"_qs;
    case 3: return u"名前で検索"_qs;
    case 4: return u"ﾅﾏｴで検索"_qs;
    case 5:
    case 6:
    case 7: return u"電話番号で検索"_qs;
    case 8:
    case 9:
    case 10: return u"E-mailで検索"_qs;
    case 11: return u"ｼｰｸﾚｯﾄで検索"_qs;
    case 12: return u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀで検索"_qs;
    default: return u"検索"_qs;
  }
}

namespace {
// How the query of a column is typed: the group, name and personal data
// columns hold Japanese text, the reading half-width katakana; the others
// numbers, marks and addresses, typed without the input method. (Which
// conversion mode the input method starts in is its own choice on this
// platform; the mode is passed on as a wish.)
ImeMode QueryImeMode(int column) {
  switch (column) {
    case 2:
    case 3:
    case 12: return ImeMode::Hiragana;
    case 4: return ImeMode::KatakanaHalf;
    default: return ImeMode::Disabled;
  }
}
}  // namespace

frmFind::frmFind(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmFind"_qs);
  setWindowTitle(FindDialogCaption(FindColumn));
  FixedDialogFrame(this, 5880, 1680);

  Label1 = Label(this, u"Label1"_qs, u"検索する文字列"_qs, 120, 180, 1335, 255);
  // One line: a pasted line break never gets into the query.
  Text1 = Place(new TextBox(this), u"Text1"_qs, 1440, 120, 2895, 300);
  Text1->SetImeMode(QueryImeMode(FindColumn));
  Option2 = Option(this, u"Option2"_qs, u"部分的に一致するものを検索"_qs, 1440, 600, 2895, 255);
  Option1 = Option(this, u"Option1"_qs, u"完全に一致するものを検索"_qs, 1440, 960, 2895, 255);
  Option2->setChecked(true);
  Command1 = Button(this, u"Command1"_qs, u"検　索"_qs, 4560, 120, 1095, 375);
  Command2 = Button(this, u"Command2"_qs, u"ｷｬﾝｾﾙ"_qs, 4560, 600, 1095, 375);

  setTabOrder(Text1, Option2);
  setTabOrder(Option2, Option1);
  setTabOrder(Option1, Command1);
  setTabOrder(Command1, Command2);
  connect(Command1, &QPushButton::clicked, this, &frmFind::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmFind::Command2_Click);
  // Enter in the query box searches: the box's own key, not a default button.
  connect(Text1, &QLineEdit::returnPressed, this, &frmFind::Command1_Click);
  Text1->setFocus();

  // Keys. Default button: none, so Enter on an option button searches
  // nothing. Cancel button: none. Close box: closes the dialog, no search.
  SetFormKeys(*this, {});
}

void frmFind::Command1_Click() {
  const QString query = Text1->text();
  if (query.isEmpty()) return;
  // The open result window lists the previous search's rows: it goes now, so
  // that no window shows a list that FindHits no longer holds.
  frmFindEx::CloseCurrent();
  FindHits.Fill(0);
  const FlexGrid* grid = MainForm->MSFlexGrid1;
  const std::vector<int> hits =
      FindGridRows(grid->Rows(), FindColumn, query, Option1->isChecked() ? MatchMode::Exact : MatchMode::Partial,
                   [grid](int r, int c) { return grid->TextMatrix(r, c); });
  for (std::size_t k = 0; k < hits.size() && k < static_cast<std::size_t>(FindHits.Upper); ++k) {
    FindHits(static_cast<int>(k) + 1) = static_cast<int16_t>(hits[k]);
  }
  searched_ = true;
  done(QDialog::Accepted);
}

void frmFind::Command2_Click() { done(QDialog::Rejected); }

void ShowFindDialog() {
  frmFind find(MainForm);
  Ui().ShowModal(find, MainForm);
  if (!find.Searched()) return;
  if (FindHits(1) == 0) {
    MsgBox(u"該当するデータは見つかりませんでした。　　　"_qs, MsgButtons::OK, MsgIcon::Information, u"検索結果"_qs);
  } else {
    frmFindEx::ShowResults();
  }
}

void frmMain::p2mnuFind_Click() { ShowFindDialog(); }
