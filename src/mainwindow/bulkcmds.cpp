// The bulk conversions of the Edit menu: phone and mail kinds, the carrier's
// mail domains and the half-width personal data, each over every entry.
#include "bulkconvert.h"
#include "frmmain.h"
#include "store.h"
#include "uiservices.h"

namespace {

// Asks before the pass and runs it; nothing on an empty list or on No.
void RunBulkConversion(frmMain& w, BulkConversion kind, const QString& firstLine) {
  if (CardData.IsEmpty()) return;
  if (MsgBox(firstLine + u'\r' + u"よろしいですか？"_qs, MsgButtons::YesNo, MsgIcon::Exclamation, u"確認"_qs) !=
      MsgAnswer::Yes) {
    return;
  }
  DirtyFlag = u"1"_qs;
  ApplyBulkConversion(kind);
  w.Grid_refresh();
}

}  // namespace

void frmMain::mnuTelIcon_Click() {
  RunBulkConversion(*this, BulkConversion::TelKinds, u"電話番号のアイコンを一括設定します。　　　"_qs);
}

void frmMain::mnuMailIcon_Click() {
  RunBulkConversion(*this, BulkConversion::MailKinds, u"メールアドレスのアイコンを一括設定します。　　　"_qs);
}

void frmMain::mnuVoda_Click() {
  RunBulkConversion(*this, BulkConversion::CarrierDomains,
                    u"J-PHONEのEメールアドレスのドメインを一括変換します。　　　"_qs);
}

void frmMain::mnuZtoH_Click() {
  RunBulkConversion(*this, BulkConversion::PersonalHalfWidth,
                    u"ﾊﾟｰｿﾅﾙﾃﾞｰﾀの全角を半角に一括変換します。　　　"_qs);
}
