#include "appsetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "appinfo.h"
#include "captionstyle.h"
#include "fonts.h"

void SetUpApplication() {
  QApplication::setApplicationName(AppTitle());
  // Owned by the application, so that it lives as long as the texts it gives.
  auto* qtTranslator = new QTranslator(qApp);
  if (qtTranslator->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_qs, u"_"_qs,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(qtTranslator);
  }
  InstallFonts();
  InstallCaptionStyle();
}
