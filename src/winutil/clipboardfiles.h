#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace vl {

// The formats the clipboard's owner lists, asked for once. A stopped or hung owner answers nothing: each ask
// waits out Qt's timeout, and Qt asks again for every format looked up afterwards, so a menu's enabling asks
// here once and decides from the list.
QStringList ClipboardFormats();
// Whether the listed formats hold a picture, or files copied in a file manager (the URL list or the file
// managers' own copied-files formats), without asking the owner for any data: a URL list counts whatever
// addresses it holds.
bool OffersPicture(const QStringList &formats);
bool OffersFiles(const QStringList &formats);
// Whether the listed formats hold what a text box puts in on a paste (the choice of Qt's text boxes, from the
// list alone): plain text or a URL list, and for a rich text box HTML or Qt's rich text too. Whether the text is
// empty would take a read for each text format, which an owner that does not send keeps waiting each time.
bool OffersText(const QStringList &formats, bool richText);

// Files the user copied in a file manager: the clipboard's URL list (text/uri-list) or the file managers'
// own copied-files formats. Copied folders are replaced by every file inside them, at any depth.
bool ClipboardHasFiles();
bool GetClipboardFiles(QStringList &files);
bool ReadClipboardDropList(QStringList &paths);
QString TrimAtNul(const QString &s);

// Files of a folder matching any of the ";"-separated patterns ("*.*" is every file), then those of its
// sub-folders in turn. Hidden entries are left out; symbolic links to folders are not followed.
QStringList ListFilesRecursive(const QString &folder, const QString &patterns, bool recurse);

// The local paths a clipboard or drop offers; empty when it offers none.
QStringList localFilesOf(const QMimeData *data);

} // namespace vl
