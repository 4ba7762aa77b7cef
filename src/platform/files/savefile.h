#pragma once

#include <QByteArray>
#include <QFile>

namespace vl {

struct FileCommit;

// The one way a file is saved through a path: written as an unnamed file in the folder of the file it replaces (or,
// where the file system has none, under a name only a save makes) and committed over that file (CommitSaveFile),
// so that a reader finds the old file or the new one.
// Where the path leads is settled once, at the open, and held by the folder's descriptor, so that a folder
// renamed or replaced meanwhile cannot send the file elsewhere. A link, in the folder part or at the file's own
// name, is followed only when the link, each link after it, and what they name have one owner; a link at the
// file's name that names nothing only when it is this process's user's. A folder link the rule does not follow
// fails the open (EACCES); any other link at the file's name is replaced as itself by a new file of the process's
// own, and what it named is not touched: a link a person planted never has a run write or make a file of another
// owner's.
class SaveFile : public QFile
{
public:
    explicit SaveFile(const QString &path);
    ~SaveFile() override;
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // The path the file is saved at, as given (Qt's file over a descriptor names none).
    QString fileName() const override { return m_path; }
    // Only for writing. On failure errno holds the system's error number, errorString() its reason. A plain file
    // without its owner's write bit is kept (EACCES), whoever runs the save.
    bool open(OpenMode mode) override;
    // Drops what was written: the commit keeps the file that is there.
    void cancelWriting();
    // The open's own error when it failed, else the file's.
    FileError error() const;
    // Whether a plain file stands where the save goes, to be replaced.
    bool replacesFile() const { return m_replacesFile; }
    // Whether this process, as it writes (its effective ids and capabilities), may write the plain file the save
    // replaces; true where there is none. A file without any write bit counts as read-only also for root, whom the
    // system lets write anything. False with errno set.
    bool mayWriteOld() const;

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend FileCommit CommitSaveFile(SaveFile &file);
    void dropTemporary();
    // Gives an unnamed new file a name of the program's own in its folder, for the rename: 0, or the system's
    // error number.
    int nameTemporary();
    // The new file's name as the notes of named new files hold it, and its note's end once it is placed.
    QByteArray notedPath(const QByteArray &name) const;
    void forgetTemporary();

    QString m_path;
    int m_folder = -1;
    QByteArray m_name;
    QByteArray m_temporary;
    // The new file has no name yet (the file system has unnamed files).
    bool m_unnamed = false;
    bool m_replacesFile = false;
    bool m_cancelled = false;
    // The system's error number of the first write that failed: the file is then cut short.
    int m_writeError = 0;
    FileError m_openError = NoError;
};

// Writes bytes to path through a save file opened unbuffered, whole, and commits it (CommitSaveFile; a file in
// place whose folder could not be flushed counts as saved): 0, or the system's error number, with its reason in
// why when given.
int SaveFileWhole(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// Opens the folder at path for reading, for a writer that makes its files in it itself: each link on the way and
// the folder itself judged as a save file judges a folder on its way (EACCES for a link the rule does not follow).
// The descriptor, or -1 with errno set.
int OpenSaveFolder(const QString &path);

// Whether a writer that makes, replaces or removes files in the folder by their paths may do so there: the folder
// judged as OpenSaveFolder judges it. 0, or the system's error number (EACCES where the rule refuses).
int MayWriteIn(const QString &folder);

// Removes from folder what saves of this program left there (a kill between a save's write and its commit): plain
// files of this process's user under a name only a save makes. A person's file that only looks like one stays.
void ClearSaveLeftovers(const QString &folder);

// Adds bytes, written whole, at the end of the file at path, made when it is not there; its links judged as a
// save file judges them, and a link at its name the rule does not follow is replaced by a file holding only the
// bytes. A file without its owner's write bit is kept (EACCES), as by a save. 0, or the system's error number.
int AppendToFile(const QString &path, const QByteArray &bytes);

// A kill between a named new file's making and its rename leaves it wherever it was made, also in a folder no start
// looks into: the run that holds the one-copy lock notes each such name in its own state first (the file at
// notesFile, beside the lock), and forgets it once the rename is done. Empty: nothing is noted (no lock held).
void NoteSavesIn(const QString &notesFile);
// A path in target's folder under a name only a save makes, noted as a save's new file is, for a writer that makes
// and places the file itself; ForgetNewFile once it is placed or removed.
QString NewFileBeside(const QString &target);
void ForgetNewFile(const QString &path);
// Removes every noted new file still there under a name only a save makes (a plain file of this process's user),
// wherever it lies, and forgets it; a note whose folder cannot be reached now (a drive not mounted) is kept.
void ClearNotedSaves();

} // namespace vl
