#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace vl::test {

// While it lives, every flush to disk in this process (fsync, fdatasync, syncfs: the program's own and Qt's) fails
// with `error`, as a network file system reports data it could not store (EIO, EDQUOT); with Flushes::OfFolders
// only the flushes of a folder fail, after the files themselves and their file system's flush went in. The calls are replaced in the test program
// itself, so that the code under test and Qt run unchanged.
class DiskFlushFailure
{
public:
    enum class Flushes { All, OfFolders };
    explicit DiskFlushFailure(int error, Flushes which = Flushes::All);
    ~DiskFlushFailure();
    DiskFlushFailure(const DiskFlushFailure &) = delete;
    DiskFlushFailure &operator=(const DiskFlushFailure &) = delete;

    // How many flushes failed so far.
    int failed() const;
};

// While it lives, every close of a file opened for writing in `folder` fails with `error` after the file was
// closed, as a network file system reports at the close what it could not store.
class FileCloseFailure
{
public:
    FileCloseFailure(const QString &folder, int error);
    ~FileCloseFailure();
    FileCloseFailure(const FileCloseFailure &) = delete;
    FileCloseFailure &operator=(const FileCloseFailure &) = delete;

    int failed() const;
};

// While it lives, every read of `file` fails with `error`, as a failing disk reports it.
class FileReadFailure
{
public:
    FileReadFailure(const QString &file, int error);
    ~FileReadFailure();
    FileReadFailure(const FileReadFailure &) = delete;
    FileReadFailure &operator=(const FileReadFailure &) = delete;

    int failed() const;
};

// While it lives, every write to a file in `folder` takes at most `most` bytes, as the system may write less than
// it was given; with 0 it takes nothing and returns 0, a write that makes no progress.
class ShortWrites
{
public:
    explicit ShortWrites(const QString &folder, int most = 0);
    ~ShortWrites();
    ShortWrites(const ShortWrites &) = delete;
    ShortWrites &operator=(const ShortWrites &) = delete;

    // How many writes were cut short so far.
    int shortened() const;
};

// While it lives, every write to a file in `folder` fails with `error` and takes nothing, as a full disk (ENOSPC)
// or a used-up quota (EDQUOT) refuses it.
class FailingWrites
{
public:
    FailingWrites(const QString &folder, int error);
    ~FailingWrites();
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;

    int failed() const;
};

// While it lives, every listing of `folder` (readdir) stops with `error` after its first `names` names, as a
// failing disk or share cuts a listing short.
class FolderListFailure
{
public:
    FolderListFailure(const QString &folder, int error, int names);
    ~FolderListFailure();
    FolderListFailure(const FolderListFailure &) = delete;
    FolderListFailure &operator=(const FolderListFailure &) = delete;

    int failed() const;
};

// One flush to disk the process made: what it flushed (a folder or a file, by its path as the system names it);
// for a flush of a whole file system (syncfs), the path of the descriptor it was asked through; or, with renamed,
// a rename that went through, by the real path of its new name.
struct DiskFlush
{
    QString path;
    bool folder = false;
    bool fileSystem = false;
    bool renamed = false;
    bool operator==(const DiskFlush &) const = default;
};

// While it lives, every flush to disk is noted in order; atFolder, when given, is called at each flush of a
// folder before it is made (a test looks at what the folder holds at that moment), atFileSystem at each flush of a
// whole file system with the path it was asked through, atFile at each flush of a file with its path as the system
// names it ("/folder/#123 (deleted)" for a file without a name).
class DiskFlushLog
{
public:
    explicit DiskFlushLog(std::function<void(const QString &folder)> atFolder = {},
                          std::function<void(const QString &path)> atFileSystem = {},
                          std::function<void(const QString &path)> atFile = {});
    ~DiskFlushLog();
    DiskFlushLog(const DiskFlushLog &) = delete;
    DiskFlushLog &operator=(const DiskFlushLog &) = delete;

    QList<DiskFlush> flushes() const;
    // The folders flushed, in order; a file system's flush is not one of them.
    QStringList folders() const;
    // The folders a rename went into that no flush of the folder followed, each with the name renamed into.
    QStringList unflushedRenames() const;
};

// While it lives, every deletion (unlinkat) of `path` fails with `error` and leaves it there, as a file or folder
// that cannot be deleted.
class DeletionFailure
{
public:
    DeletionFailure(const QString &path, int error);
    ~DeletionFailure();
    DeletionFailure(const DeletionFailure &) = delete;
    DeletionFailure &operator=(const DeletionFailure &) = delete;

    int failed() const;
};

// While it is held, every deletion (unlinkat) of a path that starts with `prefix` waits, as the deletion of a large
// tree takes its time; it goes on once released.
class DeletionHold
{
public:
    explicit DeletionHold(const QString &prefix);
    ~DeletionHold() { release(); }
    DeletionHold(const DeletionHold &) = delete;
    DeletionHold &operator=(const DeletionHold &) = delete;

    void release();
    // How many deletions have waited so far.
    int waited() const;
};

// While it lives, an atomic exchange of two names (renameat2 with RENAME_EXCHANGE) fails with EINVAL, as on a file
// system without it; afterRename, when given, is called after each rename that went through, with the path of its
// new name.
class RenameExchangeMissing
{
public:
    explicit RenameExchangeMissing(std::function<void(const QString &to)> afterRename = {});
    ~RenameExchangeMissing();
    RenameExchangeMissing(const RenameExchangeMissing &) = delete;
    RenameExchangeMissing &operator=(const RenameExchangeMissing &) = delete;
};

// While it lives, a rename that must not replace (renameat2 with RENAME_NOREPLACE) fails with `error` (EINVAL or
// ENOSYS), as on a file system without it; with Links::Missing a new name for a file (link, linkat) fails with
// EPERM, as on a file system without links. beforeMove, when given, is called before each rename or link let
// through, with the path of its new name.
class RenameNoReplaceMissing
{
public:
    enum class Links { Kept, Missing };
    explicit RenameNoReplaceMissing(int error, Links links = Links::Kept,
                                    std::function<void(const QString &to)> beforeMove = {});
    ~RenameNoReplaceMissing();
    RenameNoReplaceMissing(const RenameNoReplaceMissing &) = delete;
    RenameNoReplaceMissing &operator=(const RenameNoReplaceMissing &) = delete;
};

// While it lives, a file without a name (open with O_TMPFILE) cannot be made (EOPNOTSUPP), as on a file system
// without such files; so too while RenameNoReplaceMissing leaves no links, as a file system without links has none.
class UnnamedFilesMissing
{
public:
    UnnamedFilesMissing();
    ~UnnamedFilesMissing();
    UnnamedFilesMissing(const UnnamedFilesMissing &) = delete;
    UnnamedFilesMissing &operator=(const UnnamedFilesMissing &) = delete;
};

} // namespace vl::test
