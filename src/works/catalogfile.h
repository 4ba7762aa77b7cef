#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vl {

class Connection;
class PersistedRecordset;

// The composer catalogue file (.vlcg): one persisted recordset of seven text fields, one row per work,
// naming main works and genres by name. Written by the export, checked before the preview and the import.
namespace CatalogFile {

inline constexpr char Extension[] = ".vlcg";
// Files come from strangers: larger ones are refused before they are read.
inline constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
inline constexpr int MaxRows = 100000;

// The fields in their order, with their defined sizes (the longest value accepted).
const QStringList &FieldNames();
int FieldSize(int field);

// The composer's display name with blanks and characters no file name may hold made "_", and ".vlcg".
QString FileName(const QString &cpsName);

// Empty when every work of the composer has a catalogue genre that exists; else the message that refuses
// the export.
QString ExportRefusal(Connection &cn, qint32 cpsId);
// The composer's works, ordered by catalogue genre id.
PersistedRecordset Build(Connection &cn, qint32 cpsId);
// Writes the file; an existing file is replaced only by a complete one. Throws RecordsetError or DbError.
void Export(Connection &cn, qint32 cpsId, const QString &path);

// Opens a received file: refused (RecordsetError, naming the file) when larger than MaxFileBytes or not a
// recordset the reader accepts.
PersistedRecordset Open(const QString &path);
// Empty when the file may be imported; else the message that refuses it, naming the file. Checks the
// fields' names and order, the row count, and every value: title and catalogue genre present and not
// empty, no value longer than its field, no control character.
QString Check(const PersistedRecordset &rs, const QString &fileName);

} // namespace CatalogFile

} // namespace vl
