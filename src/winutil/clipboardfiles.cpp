/*
 * Turns what the clipboard or a drop offers into local file paths, and tells from a list of format
 * names what a paste could hold. The Offers functions look only at the list they are given, while
 * ClipboardHasFiles and ReadClipboardDropList fetch the data through localFilesOf.
 * GetClipboardFiles builds on the latter and walks copied folders with ListFilesRecursive.
 */
#include "winutil/clipboardfiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace vl {

namespace {

const QString GnomeCopied = QStringLiteral("x-special/gnome-copied-files");
const QString KdeUriList = QStringLiteral("application/x-kde4-urilist");
// The formats a list of files comes in, in the order they are asked.
const QStringList FileFormats{QStringLiteral("text/uri-list"), GnomeCopied, KdeUriList};

// Can be null; localFilesOf and ClipboardFormats both test for that.
const QMimeData *clipboardData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

QStringList pathsOf(const QList<QUrl> &urls)
{
    QStringList out;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            out << TrimAtNul(url.toLocalFile());
    return out;
}

} // namespace

QStringList localFilesOf(const QMimeData *data)
{
    if (!data)
        return {};
    // The owner is asked for its formats once, then for the data of a listed one at a time: an owner that sends
    // nothing is asked for nothing more.
    const QStringList offered = data->formats();
    QStringList paths;
    for (const QString &format : FileFormats) {
        // A format whose URLs are all non-local leaves paths empty, so the next listed format
        // still gets its turn.
        if (!paths.isEmpty() || !offered.contains(format))
            continue;
        const QByteArray listed = data->data(format);
        if (listed.isEmpty())
            break;
        QList<QUrl> urls;
        QList<QByteArray> lines = listed.split('\n');
        // The copied-files format starts with "copy" or "cut".
        if (format == GnomeCopied)
            lines.removeFirst();
        // Trimming removes the carriage return that ends a text/uri-list line; in that format a
        // line starting with # is a comment.
        for (const QByteArray &line : lines)
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                urls << QUrl(QString::fromUtf8(line.trimmed()));
        paths = pathsOf(urls);
    }
    // Entries that TrimAtNul cut down to nothing go, so callers can take an empty list as "no
    // files".
    paths.removeAll(QString());
    return paths;
}

QStringList ClipboardFormats()
{
    const QMimeData *data = clipboardData();
    return data ? data->formats() : QStringList();
}

bool OffersPicture(const QStringList &formats)
{
    // Qt's own name for image data; failing that, one MIME type the installed image readers know
    // is enough.
    if (formats.contains(QLatin1String("application/x-qt-image")))
        return true;
    for (const QByteArray &type : QImageReader::supportedMimeTypes())
        if (formats.contains(QString::fromLatin1(type)))
            return true;
    return false;
}

bool OffersFiles(const QStringList &formats)
{
    return std::any_of(FileFormats.begin(), FileFormats.end(),
                       [&formats](const QString &format) { return formats.contains(format); });
}

bool OffersText(const QStringList &formats, bool richText)
{
    const auto listed = [&formats](const char *format) { return formats.contains(QLatin1String(format)); };
    if (listed("text/plain") || listed("text/uri-list"))
        return true;
    return richText
        && (listed("text/html") || listed("application/x-qrichtext") || listed("application/x-qt-richtext"));
}

// Reads the data, so a URL list of web addresses gives false here although OffersFiles accepts it.
bool ClipboardHasFiles()
{
    return !localFilesOf(clipboardData()).isEmpty();
}

// On false the caller's list stays as it was.
bool ReadClipboardDropList(QStringList &paths)
{
    const QStringList found = localFilesOf(clipboardData());
    if (found.isEmpty())
        return false;
    paths = found;
    return true;
}

QString TrimAtNul(const QString &s)
{
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s : s.left(nul);
}

// True means paths were found, not that files has entries: a lone empty folder gives true and an
// empty list.
bool GetClipboardFiles(QStringList &files)
{
    QStringList paths;
    if (!ReadClipboardDropList(paths))
        return false;
    QStringList out;
    for (const QString &path : paths) {
        const QFileInfo fi(path);
        if (fi.isDir()) {
            for (const QString &f : ListFilesRecursive(path, QStringLiteral("*.*"), true))
                if (!f.isEmpty() && !QFileInfo(f).isDir())
                    out << f;
        } else if (!path.isEmpty()) {
            // A path that no longer exists also lands here, since isDir is false for it.
            out << path;
        }
    }
    files = out;
    return true;
}

// A folder's files come pattern by pattern, by name within each, so a file matching two patterns
// is listed twice: "a*;*.jpg" gives a.jpg two times.
QStringList ListFilesRecursive(const QString &folder, const QString &patterns, bool recurse)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QStringList out;
    const QDir dir(base);
    for (QString pattern : patterns.split(QLatin1Char(';'))) {
        pattern = pattern.trimmed();
        // "*.*" is every file, with or without an extension.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        if (pattern.isEmpty())
            continue;
        const QStringList names = dir.entryList({pattern}, QDir::Files, QDir::Name);
        for (const QString &name : names)
            out << base + name;
    }
    if (recurse) {
        // Following links could make the recursion endless, for instance with a link back to a
        // parent folder.
        const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QString &sub : subs)
            out << ListFilesRecursive(base + sub, patterns, true);
    }
    return out;
}

} // namespace vl
