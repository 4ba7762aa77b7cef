#pragma once

#include <QImage>

namespace vl {

// Asks for a file name ("Export Image", bitmap filter, starting in the last folder used for exported
// images) and writes the picture there as a Windows bitmap. ".bmp" is appended unless the name ends with
// exactly ".bmp", so "cover.BMP" becomes "cover.BMP.bmp". A failure asks Abort, Retry or Ignore.
void ExportPictureToFile(const QImage &picture);

} // namespace vl
