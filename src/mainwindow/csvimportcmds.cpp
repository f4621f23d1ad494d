// The CSV import from the main window.
#include "frmmain.h"
#include "runtime_error.h"

bool frmMain::ShowCsvImport() {
  throw RuntimeError(ErrInvalidCall, u"CSV import is not available"_qs);
}
