// Reading and writing vCard files from the main window.
#include "frmmain.h"
#include "runtime_error.h"

void frmMain::proc_open() { throw RuntimeError(ErrFileNotFound, u"vCard reading is not available"_qs); }

void frmMain::proc_write() { throw RuntimeError(ErrPathFileAccess, u"vCard writing is not available"_qs); }
