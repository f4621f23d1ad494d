// PNG pictures for the preview, decoded by the PNG kit (libruvi.so beside
// the program), whose functions are bound by name at their first call.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <string>

// The picture of a PNG file; a null pixmap when the file cannot be decoded
// or the kit is missing. The decoder state never outlives the call.
QPixmap LoadPngPicture(const QString& path);

// A deep copy of a bottom-up (or top-down) 24- or 32-bit bitmap laid out as
// its header describes; a null image for any other form, or when `count`
// bytes do not hold the rows the header declares.
QImage PictureFromDib(const std::uint8_t* pixels, const std::uint8_t* info, std::int32_t count);

// The picture object of a bitmap; null for a null bitmap.
QPixmap PictureFromBitmap(const QImage& bitmap);

// Where the kit is looked up: the program's folder unless a test says
// otherwise. Binding starts again at the next call.
void SetPngKitFolder(const std::string& folder);
