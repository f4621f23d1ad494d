/*
 * Builds the photo-mail dialog and runs what it asks for. frmMain::mnuSyame_Click opens it modally
 * and redraws the grid afterwards. The constructor places the controls, sets the defaults and
 * connects the handlers, and Form_Load then brings the rule rows and previews in line. The two
 * mode options decide which controls can be used. btnOk_Click reads the domains from the settings,
 * stops if one it needs is missing, asks for confirmation, and hands over to CreateNewEntries or
 * AddToExistingEntries, which leave the address work to the photomail functions.
 */
#include "frmsyame.h"

#include <QButtonGroup>

#include "buttonkeys.h"
#include "flexgrid.h"
#include "formparts.h"
#include "frmmain.h"
#include "photomail.h"
#include "settings.h"
#include "store.h"
#include "uiservices.h"

using namespace formparts;

namespace {

// An option button of the dialog: it runs its handler when it becomes
// selected, by the user or from code, and not when it was selected already.
OptionButton* RuleOption(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                         double width, double height) {
  return Place(new OptionButton(caption, parent), name, left, top, width, height);
}

// A one-line box for a text put around names or readings: a pasted line
// break never gets into it.
TextBox* AffixBox(QWidget* parent, const QString& name, double left, double top, double width, double height) {
  return Place(new TextBox(parent), name, left, top, width, height);
}

// The photo-mail domains are not built in: the user gives them in this section
// of the settings file, one key per carrier.
const QString kPhotoMailSection = u"PhotoMail"_qs;

// Ties a carrier to its settings key and, through member pointers, to its fields in
// PhotoMailDomains and CarrierFilter, so that reading the settings and reporting gaps run over the
// same table.
struct PhotoMailKey {
  const char16_t* carrier;  // as the carrier's filter box names it
  const char16_t* key;
  QString PhotoMailDomains::*domain;
  bool CarrierFilter::*ticked;
};

// The row order is also the order of the lines in the missing-domain message. The captions repeat
// those of the check boxes, so a changed caption has to be changed in both places.
constexpr PhotoMailKey kPhotoMailKeys[] = {
    {u"DoCoMo", u"DocomoDomain", &PhotoMailDomains::docomo, &CarrierFilter::docomo},
    {u"au/Tu-ka", u"AuDomain", &PhotoMailDomains::au, &CarrierFilter::au},
    {u"vodafone", u"VodafoneDomain", &PhotoMailDomains::vodafone, &CarrierFilter::vodafone},
    {u"ﾊﾟｿｺﾝ", u"ProviderSuffix", &PhotoMailDomains::providerSuffix, &CarrierFilter::pc},
};

// The member pointer picks the field to fill: the row with AuDomain writes domains.au. The values
// are not judged here; btnOk_Click leaves that to MissingPhotoMailDomains.
PhotoMailDomains ReadPhotoMailDomains() {
  PhotoMailDomains domains;
  for (const PhotoMailKey& k : kPhotoMailKeys) {
    domains.*k.domain = GetSetting(AppTitle(), kPhotoMailSection, QString::fromUtf16(k.key));
  }
  return domains;
}

// Names each carrier of `missing` with its key, and the file to put them in.
QString MissingDomainsText(const CarrierFilter& missing) {
  // A true flag in `missing` means that the domain is lacking, not that the carrier is ticked.
  // With only au set, the loop adds the single line "au/Tu-ka → AuDomain".
  QString text = u"次のｷｬﾘｱの@写ﾒｰﾙﾄﾞﾒｲﾝが設定されていません！　　　"_qs;
  for (const PhotoMailKey& k : kPhotoMailKeys) {
    if (missing.*k.ticked) {
      text += u"\r　"_qs + QString::fromUtf16(k.carrier) + u" → "_qs + QString::fromUtf16(k.key);
    }
  }
  return text + u"\r設定ﾌｧｲﾙ「"_qs + SettingsFileName(AppTitle()) + u"」の\r["_qs + kPhotoMailSection +
         u"]ｾｸｼｮﾝに上記のｷｰで設定して下さい。"_qs;
}

}  // namespace

frmSyame::frmSyame(QWidget* owner) : QDialog(owner) {
  setObjectName(u"frmSyame"_qs);
  setWindowTitle(u"@写ﾒｰﾙｱﾄﾞﾚｽ一括生成"_qs);
  FixedDialogFrame(this, 8640, 5160);

  Label1 = Label(this, u"Label1"_qs, u"モード"_qs, 240, 270, 900, 255);
  optNew = RuleOption(this, u"optNew"_qs, u"新規ﾒﾓﾘﾀﾞｲﾔﾙを作成"_qs, 1200, 240, 2760, 300);
  optAdd = RuleOption(this, u"optAdd"_qs, u"既存ﾒﾓﾘﾀﾞｲﾔﾙに追加"_qs, 4080, 240, 2760, 300);

  Frame1 = Frame(this, u"Frame1"_qs, u" 対象ｷｬﾘｱ "_qs, 240, 720, 6720, 780);
  chkDocomo = Check(Frame1, u"chkDocomo"_qs, u"DoCoMo"_qs, 240, 360, 1500, 300);
  chkAu = Check(Frame1, u"chkAu"_qs, u"au/Tu-ka"_qs, 1860, 360, 1500, 300);
  chkVoda = Check(Frame1, u"chkVoda"_qs, u"vodafone"_qs, 3480, 360, 1500, 300);
  chkPc = Check(Frame1, u"chkPc"_qs, u"ﾊﾟｿｺﾝ"_qs, 5100, 360, 1500, 300);

  Frame2 = Frame(this, u"Frame2"_qs, u" ﾙｰﾙ設定 "_qs, 240, 1680, 6720, 3240);
  // The name row.
  Label3 = Label(Frame2, u"Label3"_qs, u"名　前"_qs, 240, 390, 900, 255);
  optNameOn = RuleOption(Frame2, u"optNameOn"_qs, u"ﾙｰﾙを適用"_qs, 1200, 360, 1800, 300);
  optNameOff = RuleOption(Frame2, u"optNameOff"_qs, u"そのまま使用"_qs, 3120, 360, 1800, 300);
  Label6 = Label(Frame2, u"Label6"_qs, u"接頭"_qs, 1200, 780, 1440, 255);
  Label5 = Label(Frame2, u"Label5"_qs, u"ｵﾘｼﾞﾅﾙ"_qs, 2760, 780, 1440, 255);
  Label7 = Label(Frame2, u"Label7"_qs, u"接尾"_qs, 4320, 780, 1440, 255);
  txtNameA = AffixBox(Frame2, u"txtNameA"_qs, 1200, 1050, 1440, 300);
  Label4 = Label(Frame2, u"Label4"_qs, u"ヤマダ"_qs, 2760, 1080, 1440, 255);
  txtNameZ = AffixBox(Frame2, u"txtNameZ"_qs, 4320, 1050, 1440, 300);
  Label2 = Label(Frame2, u"Label2"_qs, u"変換後 → "_qs, 1200, 1440, 1440, 255);
  lblName = Label(Frame2, u"lblName"_qs, {}, 2760, 1440, 3840, 255);
  // The kana row, laid out the same way.
  Label8 = Label(Frame2, u"Label8"_qs, u"ｶﾅ（半角）"_qs, 240, 1950, 960, 255);
  optKanaOn = RuleOption(Frame2, u"optKanaOn"_qs, u"ﾙｰﾙを適用"_qs, 1200, 1920, 1800, 300);
  optKanaOff = RuleOption(Frame2, u"optKanaOff"_qs, u"そのまま使用"_qs, 3120, 1920, 1800, 300);
  Label11 = Label(Frame2, u"Label11"_qs, u"接頭"_qs, 1200, 2340, 1440, 255);
  Label10 = Label(Frame2, u"Label10"_qs, u"ｵﾘｼﾞﾅﾙ"_qs, 2760, 2340, 1440, 255);
  Label12 = Label(Frame2, u"Label12"_qs, u"接尾"_qs, 4320, 2340, 1440, 255);
  txtKanaA = AffixBox(Frame2, u"txtKanaA"_qs, 1200, 2610, 1440, 300);
  Label9 = Label(Frame2, u"Label9"_qs, u"ﾔﾏﾀﾞ"_qs, 2760, 2640, 1440, 255);
  txtKanaZ = AffixBox(Frame2, u"txtKanaZ"_qs, 4320, 2610, 1440, 300);
  Label13 = Label(Frame2, u"Label13"_qs, u"変換後 → "_qs, 1200, 2940, 1440, 255);
  lblKana = Label(Frame2, u"lblKana"_qs, {}, 2760, 2940, 3840, 255);

  btnOk = Button(this, u"btnOk"_qs, u"作　成"_qs, 7200, 300, 1215, 375);
  btnCancel = Button(this, u"btnCancel"_qs, u"ｷｬﾝｾﾙ"_qs, 7200, 780, 1215, 375);

  // Three independent pairs of option buttons (the name and the kana pair
  // share their frame, so the pairs are grouped explicitly).
  for (auto [a, b] : {std::pair{optNew, optAdd}, std::pair{optNameOn, optNameOff}, std::pair{optKanaOn, optKanaOff}}) {
    // A QButtonGroup is exclusive by default, so selecting one button of a pair clears the other.
    // The dialog is the parent and deletes the groups.
    auto* group = new QButtonGroup(this);
    group->addButton(a);
    group->addButton(b);
  }
  // The defaults are set before the handlers are connected, so none of them runs here; Form_Load
  // does the matching enabling and previews.
  optNew->setChecked(true);
  optNameOff->setChecked(true);
  optKanaOff->setChecked(true);
  for (QCheckBox* c : {chkDocomo, chkAu, chkVoda, chkPc}) c->setChecked(true);

  connect(optNew, &OptionButton::Click, this, &frmSyame::optNew_Click);
  connect(optAdd, &OptionButton::Click, this, &frmSyame::optAdd_Click);
  connect(optNameOn, &OptionButton::Click, this, &frmSyame::optNameOn_Click);
  connect(optNameOff, &OptionButton::Click, this, &frmSyame::optNameOff_Click);
  connect(optKanaOn, &OptionButton::Click, this, &frmSyame::optKanaOn_Click);
  connect(optKanaOff, &OptionButton::Click, this, &frmSyame::optKanaOff_Click);
  connect(txtNameA, &TextBox::Change, this, &frmSyame::txtNameA_Change);
  connect(txtNameZ, &TextBox::Change, this, &frmSyame::txtNameZ_Change);
  connect(txtKanaA, &TextBox::Change, this, &frmSyame::txtKanaA_Change);
  connect(txtKanaZ, &TextBox::Change, this, &frmSyame::txtKanaZ_Change);
  connect(btnOk, &QPushButton::clicked, this, &frmSyame::btnOk_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frmSyame::btnCancel_Click);

  // Keys. Default button: none, so Enter in an affix box creates nothing.
  // Cancel button: none. Close box: as the cancel button, nothing written.
  SetFormKeys(*this, {.closeBox = [this] { btnCancel_Click(); }});

  // Has to come last, as it uses the labels, the boxes and the option defaults created above.
  Form_Load();
}

void frmSyame::Form_Load() {
  // Both rules start switched off, so both rows start disabled. One Change handler per row is
  // enough, since each rebuilds the whole preview.
  optNameOff_Click();
  optKanaOff_Click();
  txtNameA_Change();
  txtKanaA_Change();
}

// Covers the affix boxes, their captions and the preview, but not the two option buttons, which
// must stay usable to switch the rule back on. The affix texts are kept while the row is disabled.
void frmSyame::SetNameRowEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblName, Label2, Label4, Label5, Label6, Label7, txtNameA,
                                                    txtNameZ}) {
    w->setEnabled(on);
  }
}

void frmSyame::SetKanaRowEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblKana, Label13, Label9, Label10, Label11, Label12, txtKanaA,
                                                    txtKanaZ}) {
    w->setEnabled(on);
  }
}

void frmSyame::optNameOn_Click() { SetNameRowEnabled(true); }
void frmSyame::optNameOff_Click() { SetNameRowEnabled(false); }
void frmSyame::optKanaOn_Click() { SetKanaRowEnabled(true); }
void frmSyame::optKanaOff_Click() { SetKanaRowEnabled(false); }

// The preview is prefix, sample name, suffix: "A" and "Z" around Label4 give "AヤマダZ". The suffix
// handler calls this one, so the two boxes cannot show different results.
void frmSyame::txtNameA_Change() { lblName->setText(txtNameA->text() + Label4->text() + txtNameZ->text()); }
void frmSyame::txtNameZ_Change() { txtNameA_Change(); }
void frmSyame::txtKanaA_Change() { lblKana->setText(txtKanaA->text() + Label9->text() + txtKanaZ->text()); }
void frmSyame::txtKanaZ_Change() { txtKanaA_Change(); }

void frmSyame::optAdd_Click() {
  // DoCoMo addresses only, and the entry keeps its name and reading.
  chkDocomo->setChecked(true);
  // These ticks only show the user what the mode does; btnOk_Click uses a fixed DoCoMo filter in
  // this mode and does not read them.
  for (QCheckBox* c : {chkAu, chkVoda, chkPc}) c->setChecked(false);
  for (QCheckBox* c : {chkDocomo, chkAu, chkVoda, chkPc}) c->setEnabled(false);
  for (TextBox* t : {txtNameA, txtNameZ, txtKanaA, txtKanaZ}) t->clear();
  optNameOn->setEnabled(false);
  optKanaOn->setEnabled(false);
  optNameOff->setChecked(true);
  optKanaOff->setChecked(true);
  // Called directly too, because an option that was already selected raises no Click. A second run
  // merely disables the row again.
  optNameOff_Click();
  optKanaOff_Click();
}

// Ticks all four carriers instead of restoring an earlier choice. After a visit to the add mode
// the affix texts also stay cleared and both rules stay off until the user selects them again.
void frmSyame::optNew_Click() {
  for (QCheckBox* c : {chkDocomo, chkAu, chkVoda, chkPc}) {
    c->setEnabled(true);
    c->setChecked(true);
  }
  optNameOn->setEnabled(true);
  optKanaOn->setEnabled(true);
}

void frmSyame::btnOk_Click() {
  // Read at every press, so that a domain set while the dialog is open counts.
  const PhotoMailDomains domains = ReadPhotoMailDomains();
  // The fixed filter is positional: DoCoMo, au, vodafone, PC. In the add mode a missing au domain
  // therefore does not block the run.
  const CarrierFilter ticked = optNew->isChecked() ? TickedCarriers() : CarrierFilter{true, false, false, false};
  const CarrierFilter missing = MissingPhotoMailDomains(ticked, domains);
  if (missing.docomo || missing.au || missing.vodafone || missing.pc) {
    MsgBox(MissingDomainsText(missing), MsgButtons::OK, MsgIcon::Critical, u"エラー"_qs);
    // Returning without done() keeps the dialog open with its choices, here and when the question
    // below is not answered with Yes.
    return;
  }
  const QString first = optNew->isChecked() ? u"対象ｷｬﾘｱのｱﾄﾞﾚｽより@写ﾒｰﾙｱﾄﾞﾚｽを作成します。　　　"_qs
                                            : u"DoCoMoｱﾄﾞﾚｽより@写ﾒｰﾙｱﾄﾞﾚｽを作成します。　　　"_qs;
  if (MsgBox(first + u'\r' + u"よろしいですか？"_qs, MsgButtons::YesNo, MsgIcon::Exclamation, u"確認"_qs) !=
      MsgAnswer::Yes) {
    return;
  }
  if (optNew->isChecked()) {
    CreateNewEntries(domains);
  } else {
    AddToExistingEntries(domains);
  }
  // Also reached when CreateNewEntries stopped early, since it reports that in its own message and
  // returns nothing.
  done(QDialog::Accepted);
}

void frmSyame::btnCancel_Click() { done(QDialog::Rejected); }

CarrierFilter frmSyame::TickedCarriers() const {
  // Filled by position, so this order has to follow the order of the members of CarrierFilter.
  return {chkDocomo->isChecked(), chkAu->isChecked(), chkVoda->isChecked(), chkPc->isChecked()};
}

void frmSyame::CreateNewEntries(const PhotoMailDomains& domains) {
  // Set before the run, so the list counts as changed even if no entry is added.
  DirtyFlag = u"1"_qs;
  FlexGrid* grid = MainForm->MSFlexGrid1;
  // Row 0 is the header, so n is both the number of entries and the row of the last one: 4 rows
  // give n = 3.
  const int n = grid->Rows() - 1;

  PhotoMailOptions options;
  options.carriers = TickedCarriers();
  options.domains = domains;
  // Each rule is a switch, a prefix and a suffix. The texts are passed even when the switch is
  // off.
  options.name = {optNameOn->isChecked(), txtNameA->text(), txtNameZ->text()};
  options.kana = {optKanaOn->isChecked(), txtKanaA->text(), txtKanaZ->text()};

  // Painting is held back while rows are added. It has to be switched on again before the early
  // returns below, or the grid would stay frozen.
  grid->SetRedraw(false);
  // The callback lets the run lengthen the grid without knowing it. It only appends a blank row;
  // the texts come with the Grid_refresh in mnuSyame_Click.
  const PhotoMailRun run = CreatePhotoMailEntries(n, options, [grid] { grid->AddItem(QString()); });
  grid->SetRedraw(true);
  // Both early ends leave the selection as it was, and nothing here takes back rows that were
  // already appended.
  if (run.end == PhotoMailEnd::EntryLimit) {
    MsgBox(u"件数が1,000件を超えましたので処理を中断します。　　"_qs, MsgButtons::OK, MsgIcon::Exclamation,
           u"警告"_qs);
    return;
  }
  if (run.end == PhotoMailEnd::NoFreeMemoryNo) {
    MsgBox(u"空きﾒﾓﾘNo.がありませんので処理を中断します。　　"_qs, MsgButtons::OK, MsgIcon::Exclamation,
           u"警告"_qs);
    return;
  }
  // With n = 3 the first new entry is row 4, and row 3 goes to the top so that the last old entry
  // stays in view above it.
  if (run.added > 0) {
    grid->SetRow(n + 1);
    grid->SetTopRow(n);
  }
  // Stretches the selection to the last column, so the whole row is marked. This also runs when
  // nothing was added.
  grid->SetColSel(12);
  grid->SetSelectionLook();
}

// No rows are appended in this mode, so there is no grid work here; the refresh after the dialog
// shows the new addresses.
void frmSyame::AddToExistingEntries(const PhotoMailDomains& domains) {
  DirtyFlag = u"1"_qs;
  AddPhotoMailToExisting(domains);
}

// ---- The command ----------------------------------------------------------------

void frmMain::mnuSyame_Click() {
  // An empty list opens no dialog and needs no refresh.
  if (CardData.IsEmpty()) return;
  frmSyame syame(this);
  Ui().ShowModal(syame, this);
  // After cancel too.
  Grid_refresh();
}
