// O.K and cancel, and the commit they share with Next and Back: the checks,
// the question for a memory number another entry uses, and the writing of
// the entry with its option values into the store.
#include <cmath>

#include "entrykinds.h"
#include "frmedit.h"
#include "katakana.h"
#include "numeric.h"
#include "store.h"
#include "uiservices.h"

namespace {

const QString kReadingParams = u"X-IRMC-N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE"_qs;

// The whole part of a memory number, when it reads as a number.
std::optional<double> WholePart(const QString& text) {
  const auto v = ReadNumber(text);
  if (!v) return std::nullopt;
  return std::floor(*v);
}

QString Index(const DropDownList* list) { return QString::number(list->ListIndex()); }

// The value of a tone: the kind of the selected kind button ("1" music,
// "3" audio, "2" voice), or nullopt when none is selected.
std::optional<QString> ToneKind(const CheckedArray<OptionButton*, 0, 2>& kinds) {
  if (kinds(0)->Value()) return u"1"_qs;
  if (kinds(1)->Value()) return u"3"_qs;
  if (kinds(2)->Value()) return u"2"_qs;
  return std::nullopt;
}

}  // namespace

void frmEdit::Command1_Click_sub() {
  // 1. The checks, in this order; the first that fails refuses.
  const auto refuse = [this](const QString& message, QWidget* focus) {
    MsgBox(message, MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    focus->setFocus(Qt::OtherFocusReason);
    KeepOpen = 1;
  };
  if (txtMdno->Text().isEmpty()) return refuse(u"ﾒﾓﾘNo.を入力して下さい。　　　"_qs, txtMdno);
  if (!IsNumeric(txtMdno->Text())) return refuse(u"不正なﾒﾓﾘNo.です。　　　"_qs, txtMdno);
  if (txtName->Text().isEmpty()) return refuse(u"名前を入力して下さい。　　　"_qs, txtName);
  if (txtKana->Text().isEmpty()) return refuse(u"カナを入力して下さい。　　　"_qs, txtKana);
  for (TextBox* tel : {txtTel1, txtTel2, txtTel3}) {
    QString digits = tel->Text();
    if (digits.isEmpty()) continue;
    digits.remove(u'*').remove(u'#').remove(u'-');
    if (!IsNumeric(digits)) return refuse(u"不正な電話番号です。　　　"_qs, tel);
  }
  for (TextBox* mail : {txtMail1, txtMail2, txtMail3}) {
    if (!mail->Text().isEmpty() && !mail->Text().contains(u'@')) {
      return refuse(u"不正なメールアドレスです。　　　"_qs, mail);
    }
  }

  // 2. Another entry with the same memory number: the walk ends at the first
  // entry without one. A stored number that is no number matches nothing.
  const auto typed = WholePart(txtMdno->Text());
  for (int e = 1; e <= MaxCards; ++e) {
    const QString& stored = CardData(e, SlotMemoryNo, PartValue);
    if (stored.isEmpty()) break;
    if (e == CurEntry) continue;
    if (WholePart(stored) != typed) continue;
    const QString question = u"ﾒﾓﾘNo. "_qs + txtMdno->Text() + u" は既に使用されています。　　　\r上書きしますか？　　　"_qs;
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Exclamation, u"警告"_qs) != MsgAnswer::Yes) {
      KeepOpen = 1;
      return;
    }
    CurEntry = static_cast<int16_t>(e);
    EditMode = u"edit"_qs;
    break;
  }

  // 3. The commit: the working copy whole, then what the controls say.
  EntryData& entry = CardData.Entry(CurEntry);
  entry = EditBuf;
  const auto put = [&entry](int slot, const char16_t* name, const QString& value) {
    entry(slot, PartName) = QString::fromUtf16(name);
    entry(slot, PartValue) = value;
  };

  put(SlotMemoryNo, u"X-JPG-MDNO", txtMdno->Text());
  // Without a group chosen the entry is in group 0, the group of no name:
  // no other value can be shown, written to a file or sent to a handset.
  put(SlotGroupNo, u"X-GNO", frmGno->ListIndex() < 0 ? u"0"_qs : Index(frmGno));
  put(SlotClass, u"X-CLASS", chkSecret->isChecked() ? u"PRIVATE"_qs : u"PUBLIC"_qs);
  put(SlotPersonal, u"X-JPGSH-PERSONAL", txtPersonal->Text());
  put(SlotName, u"N", txtName->Text());
  put(SlotKana, u"SOUND", ToNarrowKatakana(txtKana->Text()));
  // The reading is always written coded; its parameters must say so, also
  // for an entry read from a file that had no reading.
  if (entry(SlotKana, PartParams).isEmpty()) entry(SlotKana, PartParams) = kReadingParams;

  TextBox* tels[] = {txtTel1, txtTel2, txtTel3};
  DropDownList* telKinds[] = {cmbTel1, cmbTel2, cmbTel3};
  TextBox* mails[] = {txtMail1, txtMail2, txtMail3};
  DropDownList* mailKinds[] = {cmbMail1, cmbMail2, cmbMail3};
  for (int i = 0; i < 3; ++i) {
    const QString& t = tels[i]->Text();
    entry(SlotTel1 + i, PartName) = t.isEmpty() ? QString() : u"TEL"_qs;
    if (!t.isEmpty()) entry(SlotTel1 + i, PartValue) = t;
    const int k = telKinds[i]->ListIndex();
    if (k >= 0 && k < static_cast<int>(PhoneKindParams.size())) {
      entry(SlotTel1 + i, PartParams) = QString::fromUtf16(PhoneKindParams[k]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    const QString& t = mails[i]->Text();
    entry(SlotMail1 + i, PartName) = t.isEmpty() ? QString() : u"EMAIL"_qs;
    if (!t.isEmpty()) entry(SlotMail1 + i, PartValue) = t;
    const int k = mailKinds[i]->ListIndex();
    if (k >= 0 && k < static_cast<int>(MailKindParams.size())) {
      entry(SlotMail1 + i, PartParams) = QString::fromUtf16(MailKindParams[k]);
    }
  }

  const bool sh52 = ModelCode == u"SH52";
  const bool fixedGraphic = ModelCode == u"SH51" || ModelCode == u"602SH" || ModelCode == u"603SH" ||
                            ModelCode == u"604SH";
  const auto lampValue = [sh52](OptionButton* mobile, DropDownList* blink, DropDownList* colour, OptionButton* small,
                                DropDownList* smallList, OptionButton* off) -> std::optional<QString> {
    if (mobile->Value()) {
      const int c = colour->ListIndex() + (sh52 ? 1 : 0);  // SH52 counts its colours from 1
      return u"ON1;"_qs + Index(blink) + u';' + QString::number(c);
    }
    if (small->Value()) return u"ON2;"_qs + Index(smallList) + u";0"_qs;
    if (off->Value()) return u"OFF;0;0"_qs;
    return std::nullopt;
  };
  const auto putIf = [&entry](int slot, const char16_t* name, const std::optional<QString>& value) {
    if (!value) return;
    entry(slot, PartName) = QString::fromUtf16(name);
    entry(slot, PartValue) = *value;
  };

  // 4. The call page.
  if (Option4->Value()) {
    put(SlotRingFile, u"X-JPGSH-RING-FILE", u"OFF;0;00"_qs);
    put(SlotVibNo, u"X-JPGSH-VIB-NO", u"OFF;0"_qs);
    put(SlotLampNo, u"X-JPGSH-MBLT-NO", u"OFF;0;0"_qs);
    put(SlotSubColor, u"X-JPGSH-SUBDSP-CP", u"0"_qs);
    put(SlotSubGraphic, u"X-JPGSH-SUBDSP-GP", u"OFF;0"_qs);
  } else {
    if (optRing0->Value()) {
      put(SlotRingFile, u"X-JPGSH-RING-FILE", u"ON;0;"_qs + Index(cmbRing0));
    } else if (optRing2->Value()) {
      entry(SlotRingFile, PartName) = u"X-JPGSH-RING-FILE"_qs;
      if (const auto kind = ToneKind(opt_folder)) entry(SlotRingFile, PartValue) = u"ON;"_qs + *kind + u';' + cmbRing2->Text();
    }
    if (optBiv0->Value()) {
      put(SlotVibNo, u"X-JPGSH-VIB-NO", u"ON;"_qs + Index(cmbVib));
    } else if (optBiv1->Value()) {
      put(SlotVibNo, u"X-JPGSH-VIB-NO", u"OFF;0"_qs);
    } else if (optBiv2->Value()) {
      put(SlotVibNo, u"X-JPGSH-VIB-NO", u"SMAF;0"_qs);
    }
    putIf(SlotLampNo, u"X-JPGSH-MBLT-NO", lampValue(optLanp0, cmbLanp0P, cmbLanp0C, optLanp1, cmbLanp1, optLanp2));
    put(SlotSubColor, u"X-JPGSH-SUBDSP-CP", Index(cmbSub1));
    if (Option1->Value()) {
      put(SlotSubGraphic, u"X-JPGSH-SUBDSP-GP", fixedGraphic ? u"ON;0"_qs : u"ON;"_qs + Index(cmbSub2));
    } else if (Option2->Value()) {
      put(SlotSubGraphic, u"X-JPGSH-SUBDSP-GP", u"OFF;0"_qs);
    }
  }

  // 5. The mail call page.
  if (Option15->Value()) {
    put(SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"OFF;0;05;10"_qs);
    put(SlotMailVibNo, u"X-JPGSH-MVIB-NO", u"OFF;1"_qs);
    put(SlotMailLampNo, u"X-JPGSH-MMBLT-NO", u"OFF;0;0"_qs);
    put(SlotMailSubColor, u"X-JPGSH-MSUBDSP-CP", u"0"_qs);
  } else {
    if (Option10->Value()) {
      put(SlotMailRingFile, u"X-JPGSH-MRING-FILE", u"ON;0;"_qs + Index(Combo5) + u';' + Text2->Text());
    } else if (Option12->Value()) {
      entry(SlotMailRingFile, PartName) = u"X-JPGSH-MRING-FILE"_qs;
      if (const auto kind = ToneKind(opt_mfolder)) {
        entry(SlotMailRingFile, PartValue) = u"ON;"_qs + *kind + u';' + Text1->Text() + u';' + Text2->Text();
      }
    }
    if (Option9->Value()) {
      put(SlotMailVibNo, u"X-JPGSH-MVIB-NO", u"ON;"_qs + Index(Combo3));
    } else if (Option7->Value()) {
      put(SlotMailVibNo, u"X-JPGSH-MVIB-NO", u"OFF;0"_qs);
    } else if (Option8->Value()) {
      put(SlotMailVibNo, u"X-JPGSH-MVIB-NO", u"SMAF;0"_qs);
    }
    putIf(SlotMailLampNo, u"X-JPGSH-MMBLT-NO", lampValue(Option16, Combo6, Combo7, Option17, Combo8, Option18));
    put(SlotMailSubColor, u"X-JPGSH-MSUBDSP-CP", Index(Combo1));
  }

  // 6. The page "その他", on every model and whatever the switches say.
  if (Option5->Value() && !Text4->Text().isEmpty()) {
    put(SlotPictFile, u"X-JPGSH-PICT-FILE", u"ON;1;"_qs + Text4->Text());
  } else if (Option5->Value() || Option6->Value()) {
    put(SlotPictFile, u"X-JPGSH-PICT-FILE", u"OFF;0;OFF"_qs);
  }
  if (Option11->Value()) {
    put(SlotMailFolder, u"X-JPGSH-MAILH-NO", u"ON;"_qs + Index(Combo2));
  } else if (Option13->Value()) {
    put(SlotMailFolder, u"X-JPGSH-MAILH-NO", u"OFF;0"_qs);
  }
  if (Option19->Value()) {
    put(SlotSentFolder, u"X-JPGSH-SMAILH-NO", u"ON;"_qs + Index(Combo4));
  } else if (Option20->Value()) {
    put(SlotSentFolder, u"X-JPGSH-SMAILH-NO", u"OFF;0"_qs);
  }
  if (Option21->Value()) {
    put(SlotAutoReply, u"X-JPGSH-AAMAIL", u"ON"_qs);
  } else if (Option22->Value()) {
    put(SlotAutoReply, u"X-JPGSH-AAMAIL", u"OFF"_qs);
  }

  DirtyFlag = u"1"_qs;
}

void frmEdit::Command1_Click() {
  KeepOpen = 0;
  Command1_Click_sub();
  if (KeepOpen == 0) done(QDialog::Accepted);
}

void frmEdit::Command2_Click() {
  EditBuf.Clear();
  done(QDialog::Rejected);
}
