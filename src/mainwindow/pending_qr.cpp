// Placeholder until the QR code window is built.
#include "frmmain.h"

void frmMain::pmnuQrcode_Click() {}
