#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vl {

class Connection;
struct DataFoldersRec;

// Alignment of the attachment tables with the files of their data folders: a row whose file is missing is
// an orphan record, a file whose name is no row's id an orphan file. Names and ids are compared whole.
namespace Align {

enum class AttachmentKind { Images, Documents, Labels };

struct AttachmentKindInfo
{
    QString entry;         // "Images", "Documents", "Labels"
    QString entryIcon;     // "Images", "Doc", "Label"
    QString table;         // "Images", "Cards", "Labels"
    QString idField;       // "ImageID", "CardID", "LabelID"
    QString titleField;    // "ImageTitle", "CardTitle", "LabelName"
    QString kindName;      // in messages
    QString iconKey;       // of listed orphans
    QString copyExtension; // ".bmp", ".txt"
    QString folderName;    // the fixed name its data folder bears
};
const AttachmentKindInfo &info(AttachmentKind kind);
QString folderOf(AttachmentKind kind, const DataFoldersRec &folders);

struct Record
{
    qint64 id = 0;
    QString title;
};

// Every row of the kind's table, in table order. Throws DbError.
QList<Record> loadRecords(Connection &cn, AttachmentKind kind);
// The plain files directly in the folder (no sub-folders, no hidden files); empty when there are none or the
// folder cannot be read.
QStringList loadFiles(const QString &folder);
// The kind's folder's files, with why they cannot stand for what the folder holds, as "The folder <problem>." says
// it (empty when they can): it is missing or cannot be read, or it is another data folder or one of the program's
// folders by its real path, or another data folder under this one's name. Never an empty list in place of one that
// could not be read.
struct Listing
{
    QStringList files;
    QString problem;
};
Listing listFolder(Connection &cn, const QString &folder);

// Rows without a file, in table order. For labels, a label that recordings use is never an orphan: a
// label need not have a logo.
QList<Record> orphanRecords(Connection &cn, AttachmentKind kind, const QList<Record> &records,
                            const QStringList &files);
// Files whose name is no row's id, in folder order.
QStringList orphanFiles(const QStringList &files, const QList<Record> &records);

// Deletes the rows in one transaction; a document that is a work's description also clears the work's
// Descr. Throws DbError (nothing is deleted then).
void removeRecords(Connection &cn, AttachmentKind kind, const QList<qint64> &ids);

// Why files of that folder must not be touched; empty when they may.
QString folderRefusal(AttachmentKind kind, const QString &folder);
// Copies folder/name to destFolder/name + extension, replacing a file of that name there only once the copy is
// whole and on the disk (a failure keeps that file). error and errorNumber get the system's reason and number. A
// copy that took that place but whose folder could not be flushed is false too, with its words in unflushed.
bool copyFile(const QString &folder, const QString &name, const QString &destFolder, const QString &extension,
              QString *error, int *errorNumber = nullptr, QString *unflushed = nullptr);

} // namespace Align

} // namespace vl
