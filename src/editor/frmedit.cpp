// The window and its controls: captions, places in twips, list items, the
// state at creation and the tab order.
#include <QColor>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>

#include "frmedit.h"

#include "appinfo.h"
#include "buttonkeys.h"
#include "fonts.h"
#include "formgeometry.h"
#include "twips.h"

namespace {

// A rectangle in pixels for a place in twips; the edges are converted one by
// one, so neighbouring controls do not drift apart.
QRect Tw(int left, int top, int width, int height) {
  // The size is the difference of the converted edges, not the converted size. Two controls
  // equally wide in twips can therefore differ by a pixel, while two that meet at one twip edge
  // also meet at one pixel.
  const int x0 = TwipsToPixels(left), y0 = TwipsToPixels(top);
  const int x1 = TwipsToPixels(left + width), y1 = TwipsToPixels(top + height);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Option buttons, check boxes and labels laid out lower than their caption
// or mark needs grow to that height around the same middle; everything else
// keeps its place exactly.
void PlaceGrowing(QWidget* w, const QRect& r) {
  // The hint depends on caption and font, so callers set both before they place the widget.
  const int need = w->sizeHint().height();
  if (need <= r.height()) {
    w->setGeometry(r);
    return;
  }
  // For an even height QRect::center gives the upper of the two middle rows, hence the added 1. A
  // rectangle at y 8 with height 12 has centre row 13; a need of 16 gives 13 - 8 + 1 = 6, so the
  // widget gains two rows above and two below.
  w->setGeometry(r.x(), r.center().y() - need / 2 + (r.height() % 2 == 0 ? 1 : 0), r.width(), need);
}

QFont FormFont(bool bold) { return StandInFont(u"ＭＳ Ｐゴシック"_qs, 9, bold); }

// Field labels and headings: bold, dark blue.
void StyleHeading(QLabel* l) {
  l->setFont(FormFont(true));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 128));
  // The disabled group gets the same blue, so a heading does not turn grey when its box is
  // disabled.
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 128));
  l->setPalette(p);
}

}  // namespace

// Builds the window in a fixed order: the font, the controls, the steps that work on finished
// controls, then Form_Load, and the focus at the very end. The window is not shown here; showEvent
// places it when it first appears.
frmEdit::frmEdit(QWidget* owner, MainView* mainForm) : QDialog(owner), MainForm(mainForm) {
  setObjectName(u"frmEdit"_qs);
  setWindowTitle(u"編集"_qs);
  setWindowIcon(EditorIcon());
  // A sizeable border and a minimise button, but no maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Modality takes effect at the next show, so it is set while the window is still hidden.
  setModal(true);
  setSizeGripEnabled(false);
  // Child widgets inherit this font and PlaceGrowing measures with it, so it must be set before
  // CreateControls.
  setFont(FormFont(false));
  // Command2 ends at 8430 + 1140 = 9570 across and 7125 + 360 = 7485 down, which leaves 240 twips
  // at the right and 120 at the bottom.
  resize(TwipsToPixels(9810), TwipsToPixels(7605));

  // The calls below rely on the control pointers and on pageControls_, both filled here. Option18
  // is switched on in there before ConnectHandlers has run, so that change reaches no handler
  // connected by it.
  CreateControls();
  KeepCaptionsClear(*this);
  SetTabOrder();
  ConnectHandlers();
  // Keys. Default button: none; cancel button: none: Enter and Esc press
  // neither O.K nor Cancel (Enter on a button with the focus presses it).
  // Close box: closes as Cancel does, but the working copy stays as it is.
  SetFormKeys(*this, {});
  Form_Load();
  // The window is not active yet: Qt remembers this widget and gives it the focus on activation.
  // With the number selected, the first character typed replaces it.
  txtMdno->setFocus(Qt::OtherFocusReason);
  txtMdno->selectAll();
}

// The controls are children of the window or of its boxes, so Qt destroys them along with it.
frmEdit::~frmEdit() = default;

// Helper lambdas create the controls, and those for page controls also append them to
// pageControls_. The order of the calls matters twice: SetTabOrder takes over the order of
// pageControls_, and of two overlapping siblings the one created later lies on top. Places are
// relative to the parent, so the contents of a box move with it.
void frmEdit::CreateControls() {
  // ---- Helpers that create, name, place and register one control ----
  auto label = [&](QWidget* parent, const QString& name, const QString& caption, QRect r, bool heading,
                   Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    // Shows the caption literally; by default a label guesses whether its text is markup.
    l->setTextFormat(Qt::PlainText);
    // Styled before it is placed, because the bold font changes the size that adjustSize and
    // PlaceGrowing work with.
    if (heading) StyleHeading(l);
    l->setAlignment(align | Qt::AlignTop);
    // A null rectangle asks for a label as large as its caption; box uses this for its heading,
    // which it then moves into place.
    if (r.isNull()) {
      l->adjustSize();
    } else {
      PlaceGrowing(l, r);
    }
    return l;
  };
  // The heading is a child label created before the rest of the box's contents, so it lies beneath
  // them where they overlap. r is already in pixels, while headingAt is in twips and converted
  // here. Without border and heading the box is just an invisible container.
  auto box = [&](QWidget* parent, const QString& name, QRect r, const QString& heading = {},
                 QPoint headingAt = QPoint(15, 30), bool border = true) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(r);
    if (border) f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (!heading.isEmpty()) {
      auto* h = label(f, name + u"_heading"_qs, heading, QRect(), true);
      h->move(TwipsToPixels(headingAt.x()), TwipsToPixels(headingAt.y()));
    }
    return f;
  };
  auto option = [&](QWidget* parent, const QString& name, const QString& caption, QRect r) {
    auto* o = new OptionButton(caption, parent);
    o->setObjectName(name);
    PlaceGrowing(o, r);
    // Option buttons go into two registers: optionButtons_ holds this kind alone, pageControls_
    // mixes the kinds and supplies the tab order.
    optionButtons_.push_back(o);
    pageControls_.push_back(o);
    return o;
  };
  // Counts as a page control unless told otherwise. The lists of the upper area pass false, which
  // keeps them out of optionLists_ and pageControls_; SetTabOrder names them one by one instead.
  auto list = [&](QWidget* parent, const QString& name, QRect r, bool onPage = true) {
    auto* c = new DropDownList(parent);
    c->setObjectName(name);
    c->setGeometry(r);
    c->setMaxVisibleItems(12);
    if (onPage) {
      optionLists_.push_back(c);
      pageControls_.push_back(c);
    }
    return c;
  };
  // The default is the opposite of the one in list: a text box on a page must pass true, or
  // SetTabOrder leaves it out of its chain. The same holds for button.
  auto text = [&](QWidget* parent, const QString& name, QRect r, ImeMode mode, bool onPage = false) {
    auto* t = new TextBox(parent);
    t->setObjectName(name);
    t->setGeometry(r);
    t->SetImeMode(mode);
    if (onPage) pageControls_.push_back(t);
    return t;
  };
  auto button = [&](QWidget* parent, const QString& name, const QString& caption, QRect r, bool onPage = false) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    if (onPage) pageControls_.push_back(b);
    return b;
  };
  const Qt::Alignment right = Qt::AlignRight;

  // ---- Upper area ----
  label(this, u"lblMdno"_qs, u"メモリNo."_qs, Tw(150, 255, 900, 375), true, right);
  // Right-aligned headings end shortly before their field: lblMdno spans 150 to 1050 twips and
  // this box starts at 1170.
  txtMdno = text(this, u"txtMdno"_qs, Tw(1170, 195, 735, 300), ImeMode::Disabled);
  label(this, u"lblSecret"_qs, u"シークレット"_qs, Tw(2910, 270, 990, 180), true);
  chkSecret = new QCheckBox(this);
  chkSecret->setObjectName(u"chkSecret"_qs);
  PlaceGrowing(chkSecret, Tw(3930, 240, 285, 255));
  label(this, u"lblGno"_qs, u"グループ"_qs, Tw(135, 735, 915, 375), true, right);
  frmGno = list(this, u"frmGno"_qs, Tw(1170, 645, 1875, 300), false);
  label(this, u"lblPersonal"_qs, u"パーソナル"_qs, Tw(4260, 660, 960, 285), true, right);
  txtPersonal = text(this, u"txtPersonal"_qs, Tw(5325, 615, 4230, 300), ImeMode::Hiragana);
  txtPersonal->SetTypingLimit(60);
  label(this, u"lblName"_qs, u"名　　前"_qs, Tw(315, 1140, 735, 375), true, right);
  txtName = text(this, u"txtName"_qs, Tw(1170, 1065, 2940, 300), ImeMode::Hiragana);
  label(this, u"lblKana"_qs, u"カナ(半角)"_qs, Tw(4275, 1095, 945, 240), true, right);
  // The input mode follows the content: half-width katakana for the reading, hiragana for names,
  // and no input method for numbers and mail addresses.
  txtKana = text(this, u"txtKana"_qs, Tw(5325, 1050, 2910, 300), ImeMode::KatakanaHalf);
  label(this, u"lblTel"_qs, u"電話番号"_qs, Tw(135, 1620, 915, 375), true, right);
  txtTel1 = text(this, u"txtTel1"_qs, Tw(1170, 1545, 1875, 300), ImeMode::Disabled);
  txtTel2 = text(this, u"txtTel2"_qs, Tw(1170, 1905, 1875, 300), ImeMode::Disabled);
  txtTel3 = text(this, u"txtTel3"_qs, Tw(1170, 2265, 1890, 300), ImeMode::Disabled);
  cmbTel1 = list(this, u"cmbTel1"_qs, Tw(3120, 1545, 1035, 300), false);
  cmbTel2 = list(this, u"cmbTel2"_qs, Tw(3120, 1905, 1035, 300), false);
  cmbTel3 = list(this, u"cmbTel3"_qs, Tw(3120, 2265, 1035, 300), false);
  // The three lists get the same items in the same order, so a position means the same kind of
  // number in each of them.
  for (DropDownList* c : {cmbTel1, cmbTel2, cmbTel3}) {
    for (const char16_t* item : {u"電話", u"自宅", u"携帯", u"会社"}) c->AddItem(QString::fromUtf16(item));
  }
  label(this, u"lblMail"_qs, u"アドレス"_qs, Tw(4485, 1605, 735, 270), true, right);
  txtMail1 = text(this, u"txtMail1"_qs, Tw(5325, 1560, 2910, 300), ImeMode::Disabled);
  txtMail2 = text(this, u"txtMail2"_qs, Tw(5325, 1920, 2910, 300), ImeMode::Disabled);
  txtMail3 = text(this, u"txtMail3"_qs, Tw(5325, 2280, 2910, 300), ImeMode::Disabled);
  cmbMail1 = list(this, u"cmbMail1"_qs, Tw(8325, 1560, 1230, 300), false);
  cmbMail2 = list(this, u"cmbMail2"_qs, Tw(8325, 1920, 1230, 300), false);
  cmbMail3 = list(this, u"cmbMail3"_qs, Tw(8325, 2280, 1230, 300), false);
  for (DropDownList* c : {cmbMail1, cmbMail2, cmbMail3}) {
    for (const char16_t* item : {u"ｲﾝﾀｰﾈｯﾄ", u"携帯"}) c->AddItem(QString::fromUtf16(item));
  }
  Label31 = label(this, u"Label31"_qs, u"ﾃｰﾌﾞﾙNo."_qs, Tw(5355, 225, 840, 210), false);
  // An explicit hide outlasts the showing of the window, so the label stays out of sight until
  // something shows it. Text3 is treated alike and has no place in SetTabOrder.
  Label31->hide();
  Text3 = text(this, u"Text3"_qs, Tw(6135, 180, 645, 270), ImeMode::NoControl);
  Text3->hide();
  Command7 = button(this, u"Command7"_qs, u"<< Back"_qs, Tw(7860, 165, 800, 300));
  Command6 = button(this, u"Command6"_qs, u"Next >>"_qs, Tw(8730, 165, 800, 300));

  label(this, u"lblOption"_qs, u"オプション"_qs, Tw(75, 2925, 975, 375), true, right);
  tabOption = new QTabWidget(this);
  tabOption->setObjectName(u"tabOption"_qs);
  tabOption->setGeometry(Tw(1155, 2775, 8400, 4215));
  const std::pair<const char16_t*, const char16_t*> tabs[] = {
      {u"tabRing", u"指定着信音"}, {u"tabMring", u"メールコール"}, {u"tabOther", u"その他"}};
  for (const auto& [key, caption] : tabs) {
    // The pages are the window's own boxes laid over the strip; its own
    // pages stay empty.
    auto* empty = new QWidget;
    empty->setObjectName(QString::fromUtf16(key));
    const int i = tabOption->addTab(empty, QString::fromUtf16(caption));
    // The key identifies a tab independently of its caption and position.
    tabOption->tabBar()->setTabData(i, QString::fromUtf16(key));
  }
  // Tab indexes start at 0 but Picture1 numbers at 1: tab 0 belongs to Picture1(1), the one page
  // not hidden below.
  tabOption->setCurrentIndex(0);

  Command1 = button(this, u"Command1"_qs, u"O.K"_qs, Tw(7005, 7125, 1230, 360));
  Command2 = button(this, u"Command2"_qs, u"ｷｬﾝｾﾙ"_qs, Tw(8430, 7125, 1140, 360));

  for (int i = 1; i <= 3; ++i) {
    // The pages are children of the window, so the tab widget neither shows nor hides them when
    // the tab changes. They lie within its area: 1260 + 8190 = 9450 against 1155 + 8400 = 9555
    // leaves 105 twips at the right, as at the left, and starting 345 twips lower leaves room for
    // the tabs.
    Picture1(i) = box(this, u"Picture1_"_qs + QString::number(i), Tw(1260, 3120, 8190, 3750), {}, {}, false);
    Picture1(i)->raise();
    // The three pages occupy the same place, so only one may be visible at a time.
    if (i > 1) Picture1(i)->hide();
  }

  // ---- Page 1: call options ----
  QFrame* page = Picture1(1);
  // From here on places count from the enclosing box: Option3, at 130 in a box at -15, lies about
  // 115 twips below the top of the page and 3235 below that of the window.
  Picture2 = box(page, u"Picture2"_qs, Tw(60, -15, 2055, 375), {}, {}, false);
  Option3 = option(Picture2, u"Option3"_qs, u"ON"_qs, Tw(60, 130, 555, 180));
  Option4 = option(Picture2, u"Option4"_qs, u"OFF"_qs, Tw(645, 130, 645, 180));
  Picture3 = box(page, u"Picture3"_qs, Tw(180, 435, 3600, 1800), u"着信パターン"_qs);
  optRing0 = option(Picture3, u"optRing0"_qs, u"固定ﾊﾟﾀｰﾝ"_qs, Tw(195, 300, 1185, 280));
  cmbRing0 = list(Picture3, u"cmbRing0"_qs, Tw(1410, 300, 2055, 300));
  Label15 = label(Picture3, u"Label15"_qs, u"ﾒﾛﾃﾞｨ"_qs, Tw(855, 570, 615, 280), false);
  optRing2 = option(Picture3, u"optRing2"_qs, u"ﾃﾞｰﾀﾌｫﾙﾀﾞ"_qs, Tw(195, 800, 1185, 280));
  // A text box in spite of its prefix; the final true enters it in pageControls_.
  cmbRing2 = text(Picture3, u"cmbRing2"_qs, Tw(1410, 800, 1485, 300), ImeMode::NoControl, true);
  Command4 = button(Picture3, u"Command4"_qs, u"参照"_qs, Tw(2940, 800, 510, 300), true);
  Picture16 = box(Picture3, u"Picture16"_qs, Tw(450, 1095, 2970, 360), {}, {}, false);
  // Caption, left edge and width in twips. Page 2 reads the same table, so a change here alters
  // the button rows of both pages.
  const std::tuple<const char16_t*, int, int> kinds[] = {{u"ﾐｭｰｼﾞｯｸ", 330, 960}, {u"ｵｰﾃﾞｨｵ", 1320, 885}, {u"ﾎﾞｲｽ", 2250, 735}};
  for (int i = 0; i < 3; ++i) {
    const auto& [caption, left, width] = kinds[i];
    // opt_folder counts from 0, unlike Picture1, which counts from 1.
    opt_folder(i) = option(Picture16, u"opt_folder_"_qs + QString::number(i), QString::fromUtf16(caption),
                           Tw(left, 105, width, 195));
  }
  Picture4 = box(page, u"Picture4"_qs, Tw(180, 2250, 3585, 1350), u"バイブ設定"_qs);
  optBiv0 = option(Picture4, u"optBiv0"_qs, u"ON"_qs, Tw(195, 270, 645, 300));
  cmbVib = list(Picture4, u"cmbVib"_qs, Tw(1410, 270, 2055, 300));
  optBiv2 = option(Picture4, u"optBiv2"_qs, u"SMAF連動"_qs, Tw(195, 675, 1380, 300));
  optBiv1 = option(Picture4, u"optBiv1"_qs, u"OFF"_qs, Tw(195, 1080, 765, 300));
  // The right column ends at 3855 + 4320 = 8175 of the page's 8190 twips; a box reaching further
  // would be cut off at the page's edge.
  Picture5 = box(page, u"Picture5"_qs, Tw(3855, 435, 4320, 1380), u"ランプ設定"_qs);
  label(Picture5, u"lblBlink1"_qs, u"点滅"_qs, Tw(1700, 50, 555, 195), true);
  label(Picture5, u"lblColor1"_qs, u"カラー"_qs, Tw(3015, 50, 600, 195), true);
  optLanp0 = option(Picture5, u"optLanp0"_qs, u"モバイルライト"_qs, Tw(195, 300, 1470, 300));
  // optLanp0 reaches to 195 + 1470 = 1665, just past this list's left edge at 1650. Created later,
  // the list lies on top and stays fully visible.
  cmbLanp0P = list(Picture5, u"cmbLanp0P"_qs, Tw(1650, 300, 1260, 300));
  cmbLanp0C = list(Picture5, u"cmbLanp0C"_qs, Tw(3000, 300, 1290, 300));
  optLanp1 = option(Picture5, u"optLanp1"_qs, u"スモールライト"_qs, Tw(195, 705, 1485, 300));
  cmbLanp1 = list(Picture5, u"cmbLanp1"_qs, Tw(1650, 705, 1260, 300));
  optLanp2 = option(Picture5, u"optLanp2"_qs, u"OFF"_qs, Tw(195, 1110, 1380, 300));
  Picture6 = box(page, u"Picture6"_qs, Tw(3855, 2010, 4170, 1650), u"サブディスプレイ"_qs);
  label(Picture6, u"lblSubColor1"_qs, u"カラーパターン"_qs, Tw(195, 360, 1260, 225), true);
  cmbSub1 = list(Picture6, u"cmbSub1"_qs, Tw(1650, 300, 1260, 300));
  label(Picture6, u"lblSubGraphic"_qs, u"ｸﾞﾗﾌｨｯｸﾊﾟﾀｰﾝ"_qs, Tw(195, 705, 1155, 285), true);
  Option1 = option(Picture6, u"Option1"_qs, u"ON"_qs, Tw(450, 1000, 945, 300));
  cmbSub2 = list(Picture6, u"cmbSub2"_qs, Tw(1650, 1000, 1260, 300));
  Option2 = option(Picture6, u"Option2"_qs, u"OFF"_qs, Tw(450, 1380, 1035, 300));

  // ---- Page 2: mail call options ----
  page = Picture1(2);
  // The five boxes of this page have the same places as Picture2 to Picture6 on page 1, so a
  // change to the layout of one page usually has to be repeated on the other. The contents differ:
  // this page adds the ring time and has no graphic pattern.
  Picture7 = box(page, u"Picture7"_qs, Tw(60, -15, 2055, 375), {}, {}, false);
  Option14 = option(Picture7, u"Option14"_qs, u"ON"_qs, Tw(60, 130, 555, 180));
  Option15 = option(Picture7, u"Option15"_qs, u"OFF"_qs, Tw(645, 130, 645, 180));
  Picture8 = box(page, u"Picture8"_qs, Tw(180, 435, 3600, 1800), u"着信パターン"_qs);
  Option10 = option(Picture8, u"Option10"_qs, u"固定ﾊﾟﾀｰﾝ"_qs, Tw(195, 300, 1185, 280));
  Combo5 = list(Picture8, u"Combo5"_qs, Tw(1410, 300, 2055, 300));
  Label30 = label(Picture8, u"Label30"_qs, u"ﾒﾛﾃﾞｨ"_qs, Tw(855, 570, 615, 280), false);
  Option12 = option(Picture8, u"Option12"_qs, u"ﾃﾞｰﾀﾌｫﾙﾀﾞ"_qs, Tw(195, 800, 1185, 280));
  Text1 = text(Picture8, u"Text1"_qs, Tw(1410, 800, 1485, 300), ImeMode::NoControl, true);
  Command5 = button(Picture8, u"Command5"_qs, u"参照"_qs, Tw(2940, 800, 510, 300), true);
  Picture17 = box(Picture8, u"Picture17"_qs, Tw(450, 1095, 2970, 360), {}, {}, false);
  for (int i = 0; i < 3; ++i) {
    const auto& [caption, left, width] = kinds[i];
    opt_mfolder(i) = option(Picture17, u"opt_mfolder_"_qs + QString::number(i), QString::fromUtf16(caption),
                            Tw(left, 105, width, 195));
  }
  label(Picture8, u"lblRingTime"_qs, u"呼出時間(01～99)"_qs, Tw(1410, 1500, 1455, 285), false);
  Text2 = text(Picture8, u"Text2"_qs, Tw(2835, 1455, 435, 300), ImeMode::NoControl, true);
  label(Picture8, u"lblSeconds"_qs, u"秒"_qs, Tw(3300, 1500, 225, 285), false);
  Picture9 = box(page, u"Picture9"_qs, Tw(180, 2250, 3585, 1350), u"バイブ設定"_qs);
  Option9 = option(Picture9, u"Option9"_qs, u"ON"_qs, Tw(195, 270, 645, 285));
  Combo3 = list(Picture9, u"Combo3"_qs, Tw(1410, 270, 2055, 300));
  Option8 = option(Picture9, u"Option8"_qs, u"SMAF連動"_qs, Tw(195, 675, 1380, 285));
  Option7 = option(Picture9, u"Option7"_qs, u"OFF"_qs, Tw(195, 1080, 765, 285));
  Picture10 = box(page, u"Picture10"_qs, Tw(3855, 435, 4320, 1380), u"ランプ設定"_qs);
  label(Picture10, u"lblBlink2"_qs, u"点滅"_qs, Tw(1700, 50, 555, 195), true);
  label(Picture10, u"lblColor2"_qs, u"カラー"_qs, Tw(3015, 50, 600, 195), true);
  Option16 = option(Picture10, u"Option16"_qs, u"モバイルライト"_qs, Tw(195, 300, 1410, 300));
  Combo6 = list(Picture10, u"Combo6"_qs, Tw(1650, 300, 1260, 300));
  Combo7 = list(Picture10, u"Combo7"_qs, Tw(3000, 300, 1290, 300));
  Option17 = option(Picture10, u"Option17"_qs, u"スモールライト"_qs, Tw(195, 705, 1425, 300));
  Combo8 = list(Picture10, u"Combo8"_qs, Tw(1650, 705, 1260, 300));
  Option18 = option(Picture10, u"Option18"_qs, u"OFF"_qs, Tw(195, 1110, 1380, 300));
  Picture11 = box(page, u"Picture11"_qs, Tw(3855, 2010, 4170, 1650), u"サブディスプレイ"_qs);
  label(Picture11, u"lblSubColor2"_qs, u"カラーパターン"_qs, Tw(195, 360, 1260, 285), true);
  Combo1 = list(Picture11, u"Combo1"_qs, Tw(1650, 300, 1260, 300));

  // ---- Page 3: picture call, mail folders, automatic reply ----
  page = Picture1(3);
  Picture12 = box(page, u"Picture12"_qs, Tw(180, 350, 3720, 1200), u"ﾋﾟｸﾁｬｰｺｰﾙ/ﾒｰﾙ"_qs);
  Option5 = option(Picture12, u"Option5"_qs, u"ON"_qs, Tw(195, 400, 675, 210));
  Text4 = text(Picture12, u"Text4"_qs, Tw(1080, 375, 1995, 300), ImeMode::NoControl, true);
  Command3 = button(Picture12, u"Command3"_qs, u"参照"_qs, Tw(3180, 380, 510, 300), true);
  Option6 = option(Picture12, u"Option6"_qs, u"OFF"_qs, Tw(195, 825, 675, 195));
  // Made without a helper and entered in neither register: the preview only displays, so the tab
  // order passes it by.
  Frame1 = new QGroupBox(u" ﾌﾟﾚﾋﾞｭｰ "_qs, page);
  Frame1->setObjectName(u"Frame1"_qs);
  Frame1->setGeometry(Tw(4725, 350, 2805, 2985));
  Image1 = new QLabel(Frame1);
  Image1->setObjectName(u"Image1"_qs);
  Image1->setGeometry(Tw(510, 300, 1800, 2400));
  // The picture is stretched to the label's 1800 by 2400 twips, so one whose sides are not 3 to 4
  // appears distorted.
  Image1->setScaledContents(true);
  Picture14 = new QLabel(page);
  Picture14->setObjectName(u"Picture14"_qs);
  Picture14->setGeometry(Tw(4170, 720, 435, 375));
  // Stays hidden even when its page is shown, as Label31 does in the upper area.
  Picture14->hide();
  label(page, u"lblMailFolder"_qs, u"ﾒｰﾙﾌｫﾙﾀﾞ"_qs, Tw(195, 1665, 1635, 285), true);
  // The heading sits lower than in the other boxes, at 1830 + 105 = 1935 twips on the page,
  // because lblMailFolder above starts at 1665 and reaches down past the top edge of this box.
  Picture13 = box(page, u"Picture13"_qs, Tw(180, 1830, 2250, 990), u"受信"_qs, QPoint(195, 105));
  Option11 = option(Picture13, u"Option11"_qs, u"ON"_qs, Tw(195, 400, 705, 225));
  Combo2 = list(Picture13, u"Combo2"_qs, Tw(915, 360, 1080, 300));
  Option13 = option(Picture13, u"Option13"_qs, u"OFF"_qs, Tw(195, 705, 735, 225));
  // Starts at 2355, before Picture13 ends at 180 + 2250 = 2430; as the later sibling it covers
  // those 75 twips.
  Picture15 = box(page, u"Picture15"_qs, Tw(2355, 1830, 2070, 990), u"送信"_qs, QPoint(195, 105));
  Option19 = option(Picture15, u"Option19"_qs, u"ON"_qs, Tw(195, 400, 705, 225));
  Combo4 = list(Picture15, u"Combo4"_qs, Tw(915, 360, 1080, 300));
  Option20 = option(Picture15, u"Option20"_qs, u"OFF"_qs, Tw(195, 705, 735, 225));
  label(page, u"lblAutoReply"_qs, u"自動応答メール"_qs, Tw(195, 3000, 1635, 285), true);
  Picture18 = box(page, u"Picture18"_qs, Tw(255, 3210, 4125, 555));
  Option21 = option(Picture18, u"Option21"_qs, u"ON"_qs, Tw(120, 90, 705, 225));
  Option22 = option(Picture18, u"Option22"_qs, u"OFF"_qs, Tw(1095, 90, 705, 225));

  // The file name boxes and the ring time go into values whose fields are
  // separated by ";": a typed ";" would move every field after it.
  for (TextBox* t : {cmbRing2, Text1, Text2, Text4}) t->SetRefusedCharacters(u";"_qs);

  // ---- State at creation ----
  Option18->SetValue(true);
  // These controls belong to the ON choices Option5, Option11 and Option19, none of which is
  // switched on here. The list type is spelled out because the pointers are of different classes
  // and no common type could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{Text4, Command3, Combo2, Combo4}) w->setEnabled(false);
}

// Chains the upper area, the two closing buttons and the tab strip, then the page controls, then
// the two buttons for moving between entries. Controls on a hidden page stay in the chain, but Tab
// skips whatever is hidden or disabled.
void frmEdit::SetTabOrder() {
  std::vector<QWidget*> order = {txtMdno,  chkSecret, frmGno,   txtPersonal, txtName,  txtKana,  txtTel1,
                                 cmbTel1,  txtTel2,   cmbTel2,  txtTel3,     cmbTel3,  txtMail1, cmbMail1,
                                 txtMail2, cmbMail2,  txtMail3, cmbMail3,    Command1, Command2, tabOption};
  // Creation order decides here: Option3, Option4, optRing0, cmbRing0 and so on through the three
  // pages. A control inserted in CreateControls takes its tab position from where it is created.
  order.insert(order.end(), pageControls_.begin(), pageControls_.end());
  // Command6 comes before Command7, the reverse of their creation and of their places from left to
  // right.
  order.push_back(Command6);
  order.push_back(Command7);
  // Each call links one neighbouring pair, and the pairs must run from front to back: for A, B, C
  // first A to B, then B to C. Writing i + 1 < size avoids the unsigned wrap that size - 1 would
  // give for an empty list.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void frmEdit::showEvent(QShowEvent* e) {
  // Show events also arrive when the window is shown again or restored. Only the first one centres
  // it, so a place the user has chosen since is kept.
  if (!shown_) {
    shown_ = true;
    // Centred on the main window.
    CenterOnOwner(*this, parentWidget() ? parentWidget()->window() : nullptr);
  }
  // Comes after the centring, since QDialog picks a place of its own for a dialog that has not
  // been moved yet.
  QDialog::showEvent(e);
}
