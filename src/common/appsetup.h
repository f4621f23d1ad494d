// What every start of the program sets up once its QApplication exists: the
// application's name, Qt's own button texts in Japanese (はい, いいえ,
// キャンセル), the fonts the windows are drawn with and the captions' style.
#pragma once

void SetUpApplication();
