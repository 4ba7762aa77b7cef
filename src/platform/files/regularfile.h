#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace vl {

// Files read from the program's folder and the data folders. Only a regular file is read (a link counts as
// its target): a FIFO would block the reader for ever and a device such as /dev/zero would read until memory
// runs out, so anything else is refused before a byte is read, and opening never waits.
class RegularFile
{
public:
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    static constexpr qint64 NoLimit = -1;

    // Opens path read-only into file (which must be closed). The descriptor itself is checked, so the path
    // cannot be swapped for something else between the check and the read.
    static Status open(const QString &path, QFile &file);
    // As open; a file that is there but refused gets its message with the exclamation icon. True when open.
    static bool openOrTell(const QString &path, QFile &file);
    // The whole file; TooLarge (and nothing in bytes) when it holds more than limit bytes.
    static Status read(const QString &path, QByteArray &bytes, qint64 limit = NoLimit);
    // True for a regular file or a link to one; nothing is opened.
    static bool isRegular(const QString &path);
    // The message that names the file and why it was not read; empty for Ok.
    static QString message(Status status, const QString &path);
};

} // namespace vl
