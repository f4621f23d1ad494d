// The QR command of the grid's popup menu and the toolbar.
#include <QPointer>

#include "frmmain.h"
#include "frmqrcode.h"
#include "store.h"
#include "uiservices.h"

void frmMain::pmnuQrcode_Click() {
  if (CardData(MSFlexGrid1->Row(), SlotMemoryNo, PartValue).isEmpty()) return;
  // One window object for the rest of the run, made at its first showing.
  static QPointer<frmQrcode> form;
  if (!form) form = new frmQrcode(this, *this);
  if (!form->Form_Load()) return;
  Ui().ShowModal(*form, this);
}
