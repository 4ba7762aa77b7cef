#pragma once

#include <QString>
#include <QStringList>
#include <functional>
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
// Writes the file; an existing file is replaced only by a complete one. A file that Check would refuse is
// not written: RecordsetError names the work and field at fault. Throws RecordsetError or DbError.
void Export(Connection &cn, qint32 cpsId, const QString &path);

// Opens a received file: refused (RecordsetError, naming the file) when larger than MaxFileBytes or not a
// recordset the reader accepts.
PersistedRecordset Open(const QString &path);
// Rows done and rows in all.
using CheckProgress = std::function<void(int done, int total)>;

// Empty when the file may be imported; else the message that refuses it, naming the file. Checks the
// fields' names and order, the row count, then every row for a title and a catalogue genre present and not
// empty, then every row for values no longer than their fields and free of control characters; progress
// counts both passes (twice the rows).
QString Check(const PersistedRecordset &rs, const QString &fileName, const CheckProgress &progress = {});

} // namespace CatalogFile

} // namespace vl
