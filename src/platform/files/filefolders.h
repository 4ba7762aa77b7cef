#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vl {

// Whole files and pieces of paths. Paths use "/"; the path helpers also split at "\", so paths written on
// Windows (media rows of old catalogues) split the same way.

bool FileExists(const QString &path); // a folder is no file
bool FolderExists(const QString &path);
// Makes the folder and any missing folder above it. True when the folder is there.
bool MakeFolderPath(const QString &path);
// Deletes everything inside the open folder, sub-folders with all they hold; a link inside goes as a link, and
// nothing it names changes. A mount inside (also a bind mount) is never entered: it and all it holds stay, with
// EXDEV as the reason. Stops, leaving the rest in place, once stopped() says so: false then. Tells in error the
// system's error number for the first entry that stayed (unless error was set already); the entry named last, at the top of the folder, goes only once all the others went, so that a deletion
// cut short or failing leaves it.
bool RemoveFolderContents(int folder, const std::function<bool()> &stopped, int &error, const char *last = nullptr);
// Deletes a file (also a read-only one), or a link in its place as a link: nothing it points to changes, and neither
// its mode nor that of another name of it. 0 when no file is left at path (also when none was there), else the
// system's error number (EISDIR for a folder, which stays).
int RemoveFile(const QString &path);
// Whether the open file is still the entry at path (a link there, not followed, is another file).
bool IsAt(int fd, const char *path);
// RemoveFile, then pending events run; true when no file is left at path.
bool KillFile(const QString &path);
// Deletes the open folder fd, the entry name of the folder at (AT_FDCWD and a path too), with all it holds
// (RemoveFolderContents, `last` as there); a folder that is itself a mount stays whole (EXDEV). 0 when it went, -1 when stopped() ended it first, else the system's error
// number for the first thing that stayed.
int RemoveOpenFolder(int at, const char *name, int fd, const std::function<bool()> &stopped = {},
                     const char *last = nullptr);
// Deletes the folder at path as RemoveOpenFolder does, or a link or file in its place as itself; 0 also when
// nothing was there.
int RemoveFolderAt(const QString &path, const std::function<bool()> &stopped = {}, const char *last = nullptr);
// The same without a stop; true when nothing is left at path.
bool RemoveFolder(const QString &path);
// Whole content; UTF-8 or, failing that, Windows-1252. Empty for a missing file.
QString ReadTextFile(const QString &path);
// Writes text as UTF-8 with nothing added, through a temporary file and a rename: the old file stays whole
// until the new one is. A failure shows the reason with the critical icon and returns false.
bool WriteTextFile(const QString &text, const QString &path);
// The program folder, without a trailing separator.
QString AppPath();
// A file or folder by its full path, links resolved (the clean absolute path of one that is not there): how
// markers and a catalogue's identity name a place, so that two names of one place compare equal.
QString RealPath(const QString &path);
// Whether the path is the folder itself or lies inside it, compared as clean paths.
bool IsInsideFolder(const QString &path, const QString &folder);
// Text before the last "." (the whole text when it has none).
QString StripExtension(const QString &name);
// Text after the last separator, trimmed of blanks.
QString GetFileName(const QString &path);
// Text up to the last separator (included unless withoutSeparator), trimmed of blanks; empty when the path
// has no separator.
QString GetFolderPart(const QString &path, bool withoutSeparator = false);
// Trims blanks and removes / \ ? * & $ @ ` ! ' . : , ( ) and ".
QString CleanFileName(const QString &name);
// "0", or the number with thousands separators, padded on the left to 12 characters.
QString FormatSize12(qint64 n);
// Six letters or digits from the system's random source, for a name of the program's own that no one can guess.
QByteArray RandomNameEnd();

// What a folder is to the one who reads it, after links: one that cannot be seen is never taken for an empty one.
struct FolderLook
{
    enum class State {
        Missing,    // nothing there, or a file in its place
        Unreadable, // there, but its names cannot be listed or its files reached (no read or search right, a disk
                    // error)
        Readable,
    };
    State state = State::Missing;
    int error = 0; // the system's error number when not Readable (ENOTDIR for a file in its place)

    bool readable() const { return state == State::Readable; }
    // The system's words for error.
    QString reason() const;
};
FolderLook LookAtFolder(const QString &folder);

// Names of the plain, not hidden files of a folder (no sub-folders), or with Everything every name it holds but
// "." and "..", in the order the system lists them, with how the folder looked: no names unless it could be read
// whole (a listing cut short part-way leaves it Unreadable).
struct FolderFiles
{
    FolderLook look;
    QStringList names;
};
enum class FolderEntries { PlainFiles, Everything };
FolderFiles ListFolderFiles(const QString &folder, FolderEntries which = FolderEntries::PlainFiles);

} // namespace vl
