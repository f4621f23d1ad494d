// Test entry point with one QApplication for the whole binary.
#include <QApplication>
#include <gtest/gtest.h>

#include "captionstyle.h"
#include "fonts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  InstallFonts();
  InstallCaptionStyle();
  return RUN_ALL_TESTS();
}
