// The option pages: the tab strip, the ON/OFF switches of the call and mail
// pages, and the option groups, each worked out as a whole from the button
// selected in it. The handlers change only enabled states, selections and
// texts of controls; the commit reads the controls.
#include <functional>

#include "frmedit.h"
#include "store.h"

namespace {

// Compares the global ModelCode with each listed code for an exact match, so an empty or unknown
// code yields false.
bool IsModel(std::initializer_list<const char16_t*> models) {
  for (const char16_t* m : models) {
    if (ModelCode == QStringView(m)) return true;
  }
  return false;
}

// 602SH to 604SH: the models with audio and voice tone files and without a
// sub-display.
bool IsLateModel() { return IsModel({u"602SH", u"603SH", u"604SH"}); }

// Changes only the enabled state. Selections and texts survive being switched off, which the page
// switches below rely on.
void Enable(std::initializer_list<QWidget*> widgets, bool on) {
  for (QWidget* w : widgets) w->setEnabled(on);
}

}  // namespace

// Ties each control's signal to its handler. The tables copy the control pointers, so the controls
// must exist before this runs. It must run once per window: a second run would connect everything
// again, and each click would then run its handler twice.
void frmEdit::ConnectHandlers() {
  const std::pair<OptionButton*, void (frmEdit::*)()> options[] = {
      {Option3, &frmEdit::Option3_Click},   {Option4, &frmEdit::Option4_Click},
      {Option14, &frmEdit::Option14_Click}, {Option15, &frmEdit::Option15_Click},
      {optRing0, &frmEdit::optRing0_Click}, {optRing2, &frmEdit::optRing2_Click},
      {Option10, &frmEdit::Option10_Click}, {Option12, &frmEdit::Option12_Click},
      {optBiv0, &frmEdit::optBiv0_Click},   {optBiv1, &frmEdit::optBiv1_Click},
      {optBiv2, &frmEdit::optBiv2_Click},   {Option9, &frmEdit::Option9_Click},
      {Option7, &frmEdit::Option7_Click},   {Option8, &frmEdit::Option8_Click},
      {optLanp0, &frmEdit::optLanp0_Click}, {optLanp1, &frmEdit::optLanp1_Click},
      {optLanp2, &frmEdit::optLanp2_Click}, {Option16, &frmEdit::Option16_Click},
      {Option17, &frmEdit::Option17_Click}, {Option18, &frmEdit::Option18_Click},
      {Option1, &frmEdit::Option1_Click},   {Option2, &frmEdit::Option2_Click},
      {Option11, &frmEdit::Option11_Click}, {Option13, &frmEdit::Option13_Click},
      {Option19, &frmEdit::Option19_Click}, {Option20, &frmEdit::Option20_Click},
      {Option5, &frmEdit::Option5_Click},   {Option6, &frmEdit::Option6_Click},
  };
  for (const auto& [button, handler] : options) connect(button, &OptionButton::Click, this, handler);
  // The index is captured by value, because the lambda runs long after the loop variable is gone.
  // Each button thus reports its own number, 0 to 2.
  for (int i = 0; i <= 2; ++i) {
    connect(opt_folder(i), &OptionButton::Click, this, [this, i] { opt_folder_Click(i); });
    connect(opt_mfolder(i), &OptionButton::Click, this, [this, i] { opt_mfolder_Click(i); });
  }
  // The signal carries the new index, but the handler takes no argument and Qt drops it; the
  // handler asks the tab strip itself.
  connect(tabOption, &QTabWidget::currentChanged, this, &frmEdit::tabOption_Click);

  const std::pair<TextBox*, void (frmEdit::*)()> gotFocus[] = {
      {txtMdno, &frmEdit::txtMdno_GotFocus},   {txtKana, &frmEdit::txtKana_GotFocus},
      {txtPersonal, &frmEdit::txtPersonal_GotFocus}, {txtName, &frmEdit::txtName_GotFocus},
      {txtTel1, &frmEdit::txtTel1_GotFocus},   {txtTel2, &frmEdit::txtTel2_GotFocus},
      {txtTel3, &frmEdit::txtTel3_GotFocus},   {txtMail1, &frmEdit::txtMail1_GotFocus},
      {txtMail2, &frmEdit::txtMail2_GotFocus}, {txtMail3, &frmEdit::txtMail3_GotFocus},
  };
  for (const auto& [box, handler] : gotFocus) connect(box, &TextBox::GotFocus, this, handler);
  const std::pair<TextBox*, void (frmEdit::*)()> lostFocus[] = {
      {txtName, &frmEdit::txtName_LostFocus},  {txtTel1, &frmEdit::txtTel1_LostFocus},
      {txtTel2, &frmEdit::txtTel2_LostFocus},  {txtTel3, &frmEdit::txtTel3_LostFocus},
      {txtMail1, &frmEdit::txtMail1_LostFocus}, {txtMail2, &frmEdit::txtMail2_LostFocus},
      {txtMail3, &frmEdit::txtMail3_LostFocus},
  };
  for (const auto& [box, handler] : lostFocus) connect(box, &TextBox::LostFocus, this, handler);
  connect(txtName, &TextBox::Change, this, &frmEdit::txtName_Change);

  const std::pair<QPushButton*, void (frmEdit::*)()> buttons[] = {
      {Command1, &frmEdit::Command1_Click}, {Command2, &frmEdit::Command2_Click},
      {Command3, &frmEdit::Command3_Click}, {Command4, &frmEdit::Command4_Click},
      {Command5, &frmEdit::Command5_Click}, {Command6, &frmEdit::Command6_Click},
      {Command7, &frmEdit::Command7_Click},
  };
  for (const auto& [b, handler] : buttons) connect(b, &QPushButton::clicked, this, handler);
}

// ---- The tab strip ----

void frmEdit::tabOption_Click() {
  // The strip counts from 0 and the pages from 1. With no tab current, the index -1 gives 0 and is
  // refused below.
  const int selected = tabOption->currentIndex() + 1;
  // The page already in view must be refused too: it would be shown and then hidden again by the
  // two calls that follow, leaving no page visible.
  if (selected == CurrentTab || selected < 1 || selected > 3) return;
  Picture1(selected)->show();
  Picture1(CurrentTab)->hide();
  // Updated last, since the hide above still needs the number of the page being left.
  CurrentTab = selected;
}

// ---- Page switches ----

void frmEdit::Option3_Click() {
  // A choice made earlier or loaded from the entry is kept; only a page without one starts with
  // the first pattern.
  if (!optRing0->Value() && !optRing2->Value()) {
    optRing0->SetValue(true);
    cmbRing0->SetListIndex(0);
  }
  // The buttons are enabled here because the group handlers take care only of what depends on
  // them. Each handler reads all buttons of its group, so calling the first one's is right
  // whichever is selected.
  Enable({optRing0, optRing2, Label15}, true);
  optRing0_Click();
  Enable({optBiv0, optBiv1, optBiv2}, true);
  optBiv0_Click();
  if (ModelCode != u"SH51") {
    Enable({optLanp0, optLanp1, optLanp2}, true);
    optLanp0_Click();
    Enable({Option1, Option2, cmbSub1}, true);
    Option1_Click();
  }
  // Has to come last: the block above also runs for these models and has just enabled the same
  // controls.
  if (IsLateModel()) Enable({cmbSub1, cmbSub2, Option1, Option2}, false);
}

// Only disables. Selections and file names stay in the controls, so Option3_Click can bring the
// page back as it was, with each group enabled according to its selected button.
void frmEdit::Option4_Click() {
  Enable({optRing0, cmbRing0, optRing2, cmbRing2, optBiv0, cmbVib, optBiv1, optBiv2, optLanp0, cmbLanp0P, cmbLanp0C,
          optLanp1, cmbLanp1, optLanp2, cmbSub1, Option1, cmbSub2, Option2, Label15, Command4, opt_folder(0),
          opt_folder(1), opt_folder(2)},
         false);
}

// The mail page's counterpart of Option3_Click. Here the missing choice becomes the list's first
// item, so the other default in Option10_Click applies only when the list still shows no text.
void frmEdit::Option14_Click() {
  if (!Option10->Value() && !Option12->Value()) {
    Option10->SetValue(true);
    Combo5->SetListIndex(0);
  }
  Enable({Option10, Option12, Label30}, true);
  Option10_Click();
  Enable({Option9, Option7, Option8}, true);
  Option9_Click();
  if (ModelCode != u"SH51") {
    Enable({Option16, Option17, Option18}, true);
    Option16_Click();
    Combo1->setEnabled(true);
  }
  // Undoes the enabling just above for the models without a sub-display.
  if (IsLateModel()) Combo1->setEnabled(false);
}

// Text2 is disabled here but is not named in Option14_Click. It comes back through ApplyToneGroup,
// which enables it when either tone button is selected.
void frmEdit::Option15_Click() {
  Enable({Option10, Combo5, Option12, Text1, Command5, Option9, Combo3, Option7, Option8, Option16, Combo6, Combo7,
          Option17, Combo8, Option18, Combo1, Text2, Label30, opt_mfolder(0), opt_mfolder(1), opt_mfolder(2)},
         false);
}

// ---- Tone groups ----

namespace {

// One page's tone group: the fixed pattern with its list, or the data folder
// with its file name box, picker and kind buttons.
struct ToneGroup {
  OptionButton* fixed;
  DropDownList* patterns;
  OptionButton* folder;
  TextBox* fileName;
  QPushButton* picker;
  // Refers to the form's own array instead of copying it, so a group is built for a single call
  // and must not outlive the form.
  const CheckedArray<OptionButton*, 0, 2>& kinds;
  TextBox* ringTime;  // the mail page's ring time box; nullptr on the call page
};

}  // namespace

// Works out both halves from the buttons' present values, not from which one was clicked, so it
// can be run at any time. With neither button selected, both halves end up disabled.
static void ApplyToneGroup(const ToneGroup& g, const std::function<void()>& giveDefaultPattern) {
  if (!g.fixed->Value()) {
    g.patterns->setEnabled(false);
  } else {
    g.patterns->setEnabled(true);
    if (g.ringTime) g.ringTime->setEnabled(true);
    // Only an empty list gets the default, so a pattern already loaded or chosen survives another
    // run.
    if (g.patterns->Text().isEmpty()) giveDefaultPattern();
  }
  if (!g.folder->Value()) {
    Enable({g.fileName, g.picker, g.kinds(0), g.kinds(1), g.kinds(2)}, false);
    return;
  }
  // Clearing the pattern also means that a later return to the fixed button finds the list empty
  // and gets the default again.
  g.patterns->SetListIndex(-1);
  Enable({g.fileName, g.picker}, true);
  if (g.ringTime) g.ringTime->setEnabled(true);
  if (IsLateModel()) {
    Enable({g.kinds(0), g.kinds(1), g.kinds(2)}, true);
    // With a file name present the kind must stay, as it belongs to that file: a stored voice file
    // keeps kind 2. Without a name the group goes back to kind 0.
    if (g.fileName->Text().isEmpty()) g.kinds(0)->SetValue(true);
  } else {
    // These handsets play music files only: the kind is music, and the
    // other kinds cannot be chosen.
    g.kinds(0)->SetValue(true);
    Enable({g.kinds(0), g.kinds(1), g.kinds(2)}, false);
  }
}

void frmEdit::optRing0_Click() {
  ApplyToneGroup({optRing0, cmbRing0, optRing2, cmbRing2, Command4, opt_folder, nullptr},
                 [this] { cmbRing0->SetListIndex(0); });
}
void frmEdit::optRing2_Click() { optRing0_Click(); }

void frmEdit::Option10_Click() {
  // The mail default is the name of the call list's item 5.
  ApplyToneGroup({Option10, Combo5, Option12, Text1, Command5, opt_mfolder, Text2}, [this] {
    // Looks the name up by its text and takes the first exact match. Both lists are filled from
    // the same 30 names, so this is item 5 unless an earlier item has the same name. Without a
    // match the result is -1 and the list stays empty.
    const int item = Combo5->findText(cmbRing0->List(5), Qt::MatchExactly);
    if (item >= 0) Combo5->SetListIndex(item);
  });
}
void frmEdit::Option12_Click() { Option10_Click(); }

// A file name belongs to one kind, so choosing a kind drops it. Code that sets both must write the
// name after the kind, as Form_Load does.
void frmEdit::opt_folder_Click(int /*Index*/) { cmbRing2->SetText({}); }
void frmEdit::opt_mfolder_Click(int /*Index*/) { Text1->SetText({}); }

// ---- Groups with lists ----

void frmEdit::optBiv0_Click() {
  // Unlike the tone groups, this one gives no default: after a switch to optBiv0 the list can be
  // enabled and still show nothing.
  cmbVib->setEnabled(optBiv0->Value());
  if (optBiv2->Value() || optBiv1->Value()) cmbVib->SetListIndex(-1);
}
void frmEdit::optBiv1_Click() { optBiv0_Click(); }
void frmEdit::optBiv2_Click() { optBiv0_Click(); }

void frmEdit::Option9_Click() {
  Combo3->setEnabled(Option9->Value());
  if (Option8->Value() || Option7->Value()) Combo3->SetListIndex(-1);
}
void frmEdit::Option7_Click() { Option9_Click(); }
void frmEdit::Option8_Click() { Option9_Click(); }

namespace {

// Keeps the lists of the two lights exclusive: selecting one button clears the other's lists, and
// off clears all three. With no button selected the lists are disabled but keep their selections.
// The item number 5 used for SH52 depends on Form_Load, which adds five patterns as items 0 to 4
// and the SMAF item after them; a change to that filling must be matched here.
void ApplyLampGroup(OptionButton* mobile, DropDownList* blink, DropDownList* colour, OptionButton* small,
                    DropDownList* smallList, OptionButton* off) {
  if (!mobile->Value()) {
    Enable({blink, colour}, false);
  } else {
    Enable({blink, colour}, true);
    smallList->SetListIndex(-1);
  }
  if (!small->Value()) {
    smallList->setEnabled(false);
  } else {
    smallList->setEnabled(true);
    blink->SetListIndex(-1);
    colour->SetListIndex(-1);
    // On SH52 this button is the SMAF-linked light, whose list is hidden:
    // its one pattern is the list's last item, "SMAF連動".
    if (ModelCode == u"SH52" && smallList->ListIndex() < 0) smallList->SetListIndex(5);
  }
  // The lists are already disabled by the two blocks above, as neither light is selected; only
  // their selections remain to be cleared.
  if (off->Value()) {
    blink->SetListIndex(-1);
    colour->SetListIndex(-1);
    smallList->SetListIndex(-1);
  }
}

}  // namespace

void frmEdit::optLanp0_Click() { ApplyLampGroup(optLanp0, cmbLanp0P, cmbLanp0C, optLanp1, cmbLanp1, optLanp2); }
void frmEdit::optLanp1_Click() { optLanp0_Click(); }
void frmEdit::optLanp2_Click() { optLanp0_Click(); }
void frmEdit::Option16_Click() { ApplyLampGroup(Option16, Combo6, Combo7, Option17, Combo8, Option18); }
void frmEdit::Option17_Click() { Option16_Click(); }
void frmEdit::Option18_Click() { Option16_Click(); }

// Covers only the list cmbSub2. The colour list cmbSub1 does not depend on these two buttons and
// is left alone.
void frmEdit::Option1_Click() {
  cmbSub2->setEnabled(Option1->Value());
  if (Option2->Value()) cmbSub2->SetListIndex(-1);
}
void frmEdit::Option2_Click() { Option1_Click(); }

// Each run with Option11 selected puts the list back on its first item. A stored folder must
// therefore be selected after the button, as Form_Load does, and running this again later would
// lose it.
void frmEdit::Option11_Click() {
  if (!Option11->Value()) {
    Combo2->setEnabled(false);
    Combo2->SetListIndex(-1);
  } else {
    Combo2->setEnabled(true);
    Combo2->SetListIndex(0);
  }
}
void frmEdit::Option13_Click() { Option11_Click(); }

// Resets Combo4 to its first item in the same way, so the same order applies: button first, stored
// item second.
void frmEdit::Option19_Click() {
  if (!Option19->Value()) {
    Combo4->setEnabled(false);
    Combo4->SetListIndex(-1);
  } else {
    Combo4->setEnabled(true);
    Combo4->SetListIndex(0);
  }
}
void frmEdit::Option20_Click() { Option19_Click(); }

// Switching off discards the name and the preview, so switching on again starts with an empty box
// until a picture is chosen.
void frmEdit::Option5_Click() {
  if (!Option5->Value()) {
    Enable({Text4, Command3}, false);
    Text4->SetText({});
    ClearPreview();
  } else {
    Enable({Text4, Command3}, true);
  }
}
void frmEdit::Option6_Click() { Option5_Click(); }
