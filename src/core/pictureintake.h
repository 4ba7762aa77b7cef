#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QMimeData;

namespace vl {

// Every picture that enters the catalogue (a card's picture, a label's logo, a cover) passes here. A small
// compressed file may declare a picture of gigapixels; no card needs more than this, and its stored bitmap
// would be hundreds of megabytes.
constexpr qint64 MaxPicturePixels = 50'000'000;

// Empty when a picture of that size may enter; otherwise the reason, naming the size.
QString PictureSizeRefusal(const QSize &size);

// The filter of a dialog that opens a picture file: the usual "Images (*.bmp;*.jpg;*.gif)" first, then every
// format the picture reader takes, so a PNG or a WebP can be seen and chosen.
QString PictureOpenFilter();

// A picture file read by its content, whatever its name says. One too large is refused from its header,
// before anything is decoded. A null image and the reason in why when it is refused or is no picture.
QImage ReadPictureToTakeIn(const QString &path, QString *why);

// The picture on the clipboard (its data, as QClipboard::mimeData gives it), checked the same way: an
// encoded picture is measured before it is decoded. Null without a reason when the clipboard holds none.
QImage ClipboardPictureToTakeIn(const QMimeData *data, QString *why);

} // namespace vl
