// The entry's own fields: the whole text selected on entering a box, the
// phone and mail kinds brought up to date on leaving one, and the capture of
// the name's reading from the input method.
#include "entrykinds.h"
#include "frmedit.h"
#include "furigana.h"
#include "katakana.h"
#include "store.h"

namespace {
void SelectAll(TextBox* box) { box->SetSelection(0, static_cast<int>(box->Text().size())); }
}  // namespace

void frmEdit::txtMdno_GotFocus() { SelectAll(txtMdno); }
void frmEdit::txtKana_GotFocus() { SelectAll(txtKana); }
void frmEdit::txtPersonal_GotFocus() { SelectAll(txtPersonal); }
void frmEdit::txtTel1_GotFocus() { SelectAll(txtTel1); }
void frmEdit::txtTel2_GotFocus() { SelectAll(txtTel2); }
void frmEdit::txtTel3_GotFocus() { SelectAll(txtTel3); }
void frmEdit::txtMail1_GotFocus() { SelectAll(txtMail1); }
void frmEdit::txtMail2_GotFocus() { SelectAll(txtMail2); }
void frmEdit::txtMail3_GotFocus() { SelectAll(txtMail3); }

void frmEdit::txtTel1_LostFocus() { PhoneLeft(1); }
void frmEdit::txtTel2_LostFocus() { PhoneLeft(2); }
void frmEdit::txtTel3_LostFocus() { PhoneLeft(3); }
void frmEdit::txtMail1_LostFocus() { MailLeft(1); }
void frmEdit::txtMail2_LostFocus() { MailLeft(2); }
void frmEdit::txtMail3_LostFocus() { MailLeft(3); }

void frmEdit::PhoneLeft(int n) {
  TextBox* box = n == 1 ? txtTel1 : n == 2 ? txtTel2 : txtTel3;
  DropDownList* kind = n == 1 ? cmbTel1 : n == 2 ? cmbTel2 : cmbTel3;
  const int slot = SlotTel1 + n - 1;
  if (box->Text().isEmpty()) {
    for (int part : {PartName, PartParams, PartValue}) EditBuf(slot, part).clear();
    kind->SetListIndex(-1);
    return;
  }
  EditBuf(slot, PartName) = u"TEL"_qs;
  int k = kind->ListIndex();
  if (k < 0 || k > 3) {
    k = ProposedPhoneKind(box->Text());
    kind->SetListIndex(k);
  }
  EditBuf(slot, PartParams) = QString::fromUtf16(PhoneKindParams[k]);
}

void frmEdit::MailLeft(int n) {
  TextBox* box = n == 1 ? txtMail1 : n == 2 ? txtMail2 : txtMail3;
  DropDownList* kind = n == 1 ? cmbMail1 : n == 2 ? cmbMail2 : cmbMail3;
  const int slot = SlotMail1 + n - 1;
  if (box->Text().isEmpty()) {
    for (int part : {PartName, PartParams, PartValue}) EditBuf(slot, part).clear();
    kind->SetListIndex(-1);
    return;
  }
  EditBuf(slot, PartName) = u"EMAIL"_qs;
  int k = kind->ListIndex();
  if (k < 0 || k > 1) {
    k = ProposedMailKind(box->Text());
    kind->SetListIndex(k);
  }
  EditBuf(slot, PartParams) = QString::fromUtf16(MailKindParams[k]);
}

// ---- The reading of the name ----

void frmEdit::txtName_GotFocus() {
  SelectAll(txtName);
  FuriganaHook(txtName);
}

void frmEdit::txtName_LostFocus() {
  // Only a capture of this visit is appended: readings of an earlier one
  // were appended when it ended. They come in half-width katakana, the form
  // in which the platform's input method hands out readings.
  const bool hooked = NameBoxHwnd.data() == txtName;
  FuriganaUnhook();
  if (hooked) txtKana->SetText(txtKana->Text() + ToNarrowKatakana(CapturedReading));
}

void frmEdit::txtName_Change() {
  if (txtName->Text().isEmpty()) txtKana->SetText({});
}
