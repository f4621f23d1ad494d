// The load: fills the lists once and every control from the working copy
// EditBuf, splitting the stored option values into their fields. A step
// that meets a missing field, a field that is no number or an item number
// with no item behind it is passed over; nothing is reported.
#include <QFileInfo>
#include <cmath>

#include "entrykinds.h"
#include "frmedit.h"
#include "models.h"
#include "numeric.h"
#include "optionfields.h"
#include "paths.h"
#include "store.h"

namespace {

bool IsModel(std::initializer_list<const char16_t*> models) {
  for (const char16_t* m : models) {
    if (ModelCode == QStringView(m)) return true;
  }
  return false;
}

// Selects the item a stored number names. A number with no item behind it,
// -1 among them, selects nothing: the list keeps what it shows, which may be
// the default a handler gave it when the field's button was selected.
void SelectItem(DropDownList* list, const std::optional<int>& item) {
  if (item && *item >= 0) list->SetListIndex(*item);
}

// The colour list's item for a stored colour: on SH52 the colours are
// stored counted from 1, and a colour above 5 shows the first.
std::optional<int> ColourItem(const OptionFields& f, int field) {
  const auto n = f.Item(field);
  if (!n || ModelCode == u"SH51") return std::nullopt;
  if (ModelCode == u"SH52") return *n > 5 ? 0 : *n - 1;
  return n;
}

}  // namespace

void frmEdit::Form_Load() {
  // 1. The page in view (Next and Back put theirs back afterwards).
  CurrentTab = 1;

  // 2. The lists, once per window: the model cannot change while it is open.
  if (frmGno->ListCount() == 0) {
    for (int g = 0; g <= 9; ++g) frmGno->AddItem(GroupName(g));
    for (int i = 0; i <= 29; ++i) {
      cmbRing0->AddItem(RingName(i));
      Combo5->AddItem(RingName(i));
    }
    for (int i = 0; i <= 4; ++i) {
      cmbVib->AddItem(VibName(i));
      Combo3->AddItem(VibName(i));
      for (DropDownList* l : {cmbLanp0P, Combo6, cmbLanp1, Combo8}) l->AddItem(LampPattern(i));
    }
    if (IsModel({u"602SH", u"603SH", u"604SH"})) {
      cmbLanp0P->AddItem(u"SMAF連動"_qs);
      Combo6->AddItem(u"SMAF連動"_qs);
    }
    cmbLanp1->AddItem(u"SMAF連動"_qs);
    Combo8->AddItem(u"SMAF連動"_qs);
    for (int i = 0; i <= 7; ++i) {
      if (LampColor(i).isEmpty()) continue;
      cmbLanp0C->AddItem(LampColor(i));
      Combo7->AddItem(LampColor(i));
    }
    for (int i = 0; i <= 9; ++i) {
      cmbSub1->AddItem(SubColor(i));
      Combo1->AddItem(SubColor(i));
      Combo2->AddItem(MailFolder(i));
      Combo4->AddItem(MailFolder(i));
    }
    for (int i = 0; i <= 9; ++i) {
      if (!SubGraphic(i).isEmpty()) cmbSub2->AddItem(SubGraphic(i));
    }
  }

  // A second load starts from the controls of a new window, so that nothing
  // of the entry shown before is carried into the entry loaded now.
  ResetOptionControls();

  // 3. The entry's index, in the hidden box.
  Text3->SetText(QString::number(CurEntry));

  // 4. The fixed fields.
  txtMdno->SetText(EditBuf(SlotMemoryNo, PartValue));
  if (const auto g = ReadNumber(EditBuf(SlotGroupNo, PartValue))) {
    const double n = std::floor(*g);
    if (n >= -1.0 && n <= 9.0) frmGno->SetListIndex(static_cast<int>(n));
  }
  chkSecret->setChecked(EditBuf(SlotClass, PartValue) == u"PRIVATE");
  txtName->SetText(EditBuf(SlotName, PartValue));
  txtKana->SetText(EditBuf(SlotKana, PartValue));  // after the name, whose emptying empties the reading
  TextBox* tels[] = {txtTel1, txtTel2, txtTel3};
  DropDownList* telKinds[] = {cmbTel1, cmbTel2, cmbTel3};
  TextBox* mails[] = {txtMail1, txtMail2, txtMail3};
  DropDownList* mailKinds[] = {cmbMail1, cmbMail2, cmbMail3};
  for (int i = 0; i < 3; ++i) tels[i]->SetText(EditBuf(SlotTel1 + i, PartValue));
  for (int i = 0; i < 3; ++i) mails[i]->SetText(EditBuf(SlotMail1 + i, PartValue));
  for (int i = 0; i < 3; ++i) {
    const bool empty = EditBuf(SlotTel1 + i, PartValue).isEmpty();
    telKinds[i]->SetListIndex(empty ? -1 : PhoneKindIndex(EditBuf(SlotTel1 + i, PartParams)));
  }
  for (int i = 0; i < 3; ++i) {
    const bool empty = EditBuf(SlotMail1 + i, PartValue).isEmpty();
    mailKinds[i]->SetListIndex(empty ? -1 : MailKindIndex(EditBuf(SlotMail1 + i, PartParams)));
  }
  txtPersonal->SetText(EditBuf(SlotPersonal, PartValue));

  // 5. The option fields; an empty value leaves its controls as they are.
  bool callPageOn = false;
  bool mailPageOn = false;

  if (const QString& v = EditBuf(SlotRingFile, PartValue); !v.isEmpty()) {
    cmbRing0->SetListIndex(-1);
    cmbRing2->SetText({});
    const OptionFields f(v);
    const int kind = f.Kind(1);
    if (f.Is(0, u"ON")) {
      callPageOn = true;
      if (kind == 0) {
        optRing0->SetValue(true);
        SelectItem(cmbRing0, f.Item(2));
      } else if (kind >= 1) {
        optRing2->SetValue(true);
        opt_folder(kind == 1 ? 0 : kind == 2 ? 2 : 1)->SetValue(true);  // 3 is audio, 2 voice
        cmbRing2->SetText(f.Field(2).value_or(QString()));
      }
    } else if (kind == 0) {
      optRing0->SetValue(true);
      SelectItem(cmbRing0, f.Item(2));
    } else if (kind >= 1) {
      optRing2->SetValue(true);
      cmbRing2->SetText(f.Field(2).value_or(QString()));
    }
  }

  if (const QString& v = EditBuf(SlotVibNo, PartValue); !v.isEmpty()) {
    cmbVib->SetListIndex(-1);
    const OptionFields f(v);
    if (f.Is(0, u"ON")) {
      optBiv0->SetValue(true);
      SelectItem(cmbVib, f.Item(1));
    } else if (f.Is(0, u"OFF")) {
      optBiv1->SetValue(true);
    } else if (f.Is(0, u"SMAF")) {
      optBiv2->SetValue(true);
    }
  }

  auto loadLamp = [](const QString& v, OptionButton* mobile, DropDownList* blink, DropDownList* colour,
                     OptionButton* small, DropDownList* smallList, OptionButton* off) {
    if (v.isEmpty()) return;
    blink->SetListIndex(-1);
    colour->SetListIndex(-1);
    smallList->SetListIndex(-1);
    const OptionFields f(v);
    if (f.Is(0, u"ON1")) {
      mobile->SetValue(true);
      SelectItem(colour, ColourItem(f, 2));
      SelectItem(blink, f.Item(1));
    } else if (f.Is(0, u"ON2")) {
      small->SetValue(true);
      SelectItem(smallList, f.Item(1));
    } else if (f.Is(0, u"OFF")) {
      off->SetValue(true);
    }
  };
  loadLamp(EditBuf(SlotLampNo, PartValue), optLanp0, cmbLanp0P, cmbLanp0C, optLanp1, cmbLanp1, optLanp2);

  if (const QString& v = EditBuf(SlotSubColor, PartValue); !v.isEmpty()) {
    cmbSub1->SetListIndex(-1);
    SelectItem(cmbSub1, OptionFields(v).Item(0));
  }

  if (const QString& v = EditBuf(SlotSubGraphic, PartValue); !v.isEmpty()) {
    cmbSub2->SetListIndex(-1);
    const OptionFields f(v);
    if (f.Is(0, u"ON")) {
      Option1->SetValue(true);
      if (ModelCode == u"SH52") {
        SelectItem(cmbSub2, f.Item(1));
      } else if (IsModel({u"SH53", u"601SH"})) {
        if (const auto n = f.Item(1)) SelectItem(cmbSub2, *n > 8 ? 0 : *n);
      } else {
        cmbSub2->SetListIndex(0);  // these models' list is empty
      }
    } else if (f.Is(0, u"OFF")) {
      Option2->SetValue(true);
    }
  }

  if (const QString& v = EditBuf(SlotMailRingFile, PartValue); !v.isEmpty()) {
    Combo5->SetListIndex(-1);
    Text1->SetText({});
    Text2->SetText({});
    const OptionFields f(v);
    const int kind = f.Kind(1);
    if (f.Is(0, u"ON")) {
      mailPageOn = true;
      if (kind == 0) {
        Option10->SetValue(true);
        SelectItem(Combo5, f.Item(2));
      } else if (kind >= 1) {
        Option12->SetValue(true);
        opt_mfolder(kind == 1 ? 0 : kind == 2 ? 2 : 1)->SetValue(true);
        Text1->SetText(f.Field(2).value_or(QString()));
      }
    } else if (kind == 0) {
      Option10->SetValue(true);
      SelectItem(Combo5, f.Item(2));
    } else if (kind == 1) {
      Option12->SetValue(true);
      Text1->SetText(f.Field(2).value_or(QString()));
    }
    if (const auto t = f.Field(3)) Text2->SetText(*t);
  }

  if (const QString& v = EditBuf(SlotMailVibNo, PartValue); !v.isEmpty()) {
    Combo3->SetListIndex(-1);
    const OptionFields f(v);
    if (f.Is(0, u"ON")) {
      Option9->SetValue(true);
      SelectItem(Combo3, f.Item(1));
    } else if (f.Is(0, u"OFF")) {
      Option7->SetValue(true);
    } else if (f.Is(0, u"SMAF")) {
      Option8->SetValue(true);
    }
  }

  loadLamp(EditBuf(SlotMailLampNo, PartValue), Option16, Combo6, Combo7, Option17, Combo8, Option18);

  if (const QString& v = EditBuf(SlotMailSubColor, PartValue); !v.isEmpty()) {
    Combo1->SetListIndex(-1);
    SelectItem(Combo1, OptionFields(v).Item(0));
  }

  if (const QString& v = EditBuf(SlotPictFile, PartValue); !v.isEmpty()) {
    Text4->SetText({});
    const OptionFields f(v);
    if (f.Is(0, u"ON")) {
      Text4->setEnabled(true);
      Option5->SetValue(true);
      Command3->setEnabled(true);
      Text4->SetText(f.Field(2).value_or(QString()));
      // The picture is looked for in the folder a picture was last chosen
      // from. The name comes from the phonebook file: only a plain file name
      // in a known folder is opened, never a path that leads elsewhere.
      const QString name = Text4->Text();
      const bool plainName = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." &&
                             name != u"..";
      if (plainName && !ImagePath.isEmpty()) {
        const QString path = ImagePath + name;
        ShowPreview(path, GetExtension(path) == u"PNG");
      }
    } else {
      Text4->setEnabled(false);
      Option6->SetValue(true);
      Command3->setEnabled(false);
    }
  }

  if (const QString& v = EditBuf(SlotMailFolder, PartValue); !v.isEmpty()) {
    Combo2->SetListIndex(-1);
    const OptionFields f(v);
    if (f.Is(0, u"ON")) {
      Option11->SetValue(true);
      Combo2->setEnabled(true);
      SelectItem(Combo2, f.Item(1));
    } else {
      Option13->SetValue(true);
      Combo2->setEnabled(false);
    }
  }

  if (const QString& v = EditBuf(SlotSentFolder, PartValue); !v.isEmpty()) {
    Combo4->SetListIndex(-1);
    const OptionFields f(v);
    if (f.Is(0, u"ON")) {
      Option19->SetValue(true);
      Combo4->setEnabled(true);
      SelectItem(Combo4, f.Item(1));
    } else {
      Option20->SetValue(true);
      Combo4->setEnabled(false);
    }
  } else if (IsVSeriesModel(ModelCode)) {
    EditBuf(SlotSentFolder, PartName) = u"X-JPGSH-SMAILH-NO"_qs;
    EditBuf(SlotSentFolder, PartValue) = u"OFF;0"_qs;
    Option20->SetValue(true);
    Combo4->setEnabled(false);
  }

  if (const QString& v = EditBuf(SlotAutoReply, PartValue); !v.isEmpty()) {
    if (v == u"ON") {
      Option21->SetValue(true);
    } else if (v == u"OFF") {
      Option22->SetValue(true);
    }
  } else {
    Option21->SetValue(true);
    if (HasAutoReply(ModelCode)) {
      EditBuf(SlotAutoReply, PartName) = u"X-JPGSH-AAMAIL"_qs;
      EditBuf(SlotAutoReply, PartValue) = u"ON"_qs;
    }
  }

  // 6. Defaults for groups still without a choice.
  if (!optBiv0->Value() && !optBiv1->Value() && !optBiv2->Value()) optBiv1->SetValue(true);
  if (!optLanp0->Value() && !optLanp1->Value() && !optLanp2->Value()) optLanp2->SetValue(true);
  if (cmbSub1->Text().isEmpty()) cmbSub1->SetListIndex(0);
  if (!Option1->Value() && !Option2->Value()) Option2->SetValue(true);
  if (!Option7->Value() && !Option8->Value() && !Option9->Value()) Option7->SetValue(true);
  if (!Option16->Value() && !Option17->Value() && !Option18->Value()) Option18->SetValue(true);
  if (Combo1->Text().isEmpty()) Combo1->SetListIndex(0);

  // 7. The page switches, their handlers run in any case.
  if (callPageOn) {
    Option3->SetValue(true);
    Option3_Click();
  } else {
    Option4->SetValue(true);
    Option4_Click();
  }
  if (mailPageOn) {
    Option14->SetValue(true);
    Option14_Click();
  } else {
    Option15->SetValue(true);
    Option15_Click();
  }

  // 8. The model's rules, last, so that they win over the switches.
  ApplyModelRules();
}

void frmEdit::ApplyModelRules() {
  const auto disable = [](std::initializer_list<QWidget*> ws) {
    for (QWidget* w : ws) w->setEnabled(false);
  };
  if (ModelCode == u"SH51") {
    disable({optLanp0, optLanp1, optLanp2, cmbLanp0P, cmbLanp0C, cmbLanp1, Option1, Option2, cmbSub1, cmbSub2,
             Option16, Option17, Option18, Combo6, Combo7, Combo8, Combo1, Option19, Option20, Combo4, Option21,
             Option22});
  } else if (ModelCode == u"SH52") {
    optLanp1->setText(u"SMAF連動"_qs);
    cmbLanp1->hide();
    Option17->setText(u"SMAF連動"_qs);
    Combo8->hide();
    disable({Option19, Option20, Combo4, Option21, Option22});
  } else if (ModelCode == u"SH53") {
    disable({Option19, Option20, Combo4, Option21, Option22});
  } else if (ModelCode == u"601SH") {
    disable({Option21, Option22});
  } else if (ModelCode == u"602SH") {
    disable({Option1, Option2, cmbSub1, cmbSub2, Combo1, Option21, Option22});
  } else if (IsModel({u"603SH", u"604SH"})) {
    disable({Option1, Option2, cmbSub1, cmbSub2, Combo1});
    Option21->setEnabled(true);
    Option22->setEnabled(true);
  }
}

void frmEdit::ResetOptionControls() {
  // Selections change silently here: the handlers would work out states
  // that the creation state does not have.
  for (OptionButton* o : optionButtons_) {
    const QSignalBlocker block(o);
    o->SetValue(o == Option18);
    o->setEnabled(true);
  }
  for (DropDownList* l : optionLists_) {
    l->SetListIndex(-1);
    l->setEnabled(true);
  }
  frmGno->SetListIndex(-1);
  for (TextBox* t : {cmbRing2, Text1, Text2, Text4}) {
    t->SetText({});
    t->setEnabled(true);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Command3, Command4, Command5, Label15, Label30}) {
    w->setEnabled(true);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{Text4, Command3, Combo2, Combo4}) w->setEnabled(false);
  optLanp1->setText(u"スモールライト"_qs);
  Option17->setText(u"スモールライト"_qs);
  cmbLanp1->show();
  Combo8->show();
  ClearPreview();
}
