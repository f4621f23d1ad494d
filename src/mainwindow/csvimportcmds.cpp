// The CSV import from the main window.
#include "frmincsv.h"
#include "frmmain.h"
#include "uiservices.h"

bool frmMain::ShowCsvImport() {
  frmInCsv form(this);
  if (!form.Form_Load()) return false;
  Ui().ShowModal(form, this);
  // A failure inside the import reaches the command that opened the file,
  // which reports it.
  if (form.Failure()) std::rethrow_exception(form.Failure());
  return form.ImportedCount() > 0;
}
