#include "items/labeldata.h"

#include "core/datafolderowner.h"
#include "core/pictureexport.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/filefolders.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace vl {

LogoFileError::LogoFileError(const QString &why) : DbError(SQLITE_CANTOPEN, why) {}

namespace {

bool nameTaken(Connection &cn, const QString &name)
{
    return cn.scalar(QStringLiteral("SELECT 1 FROM Labels WHERE LabelName = ? LIMIT 1"), {name}).isValid();
}

// The logo for path written whole under the temporary name temp, so that what stands at path (a link too) changes
// only in one rename; temp.
QString writeLogoAt(const QString &temp, const QString &path, const QImage &logo)
{
    if (const std::optional<ExportFailure> failure = WriteBitmapFile(logo, temp)) {
        RemoveFile(temp);
        throw LogoFileError(QStringLiteral("The logo file %1 could not be written: %2")
                                .arg(QDir::toNativeSeparators(path), failure->description));
    }
    return temp;
}

QString writeTemporaryLogo(const QString &path, const QImage &logo)
{
    return writeLogoAt(DataFolderOwner::temporaryBeside(path), path, logo);
}

// A label's logo goes only into a labels folder of this catalogue's own.
void requireOwnFolder(Connection &cn, const QString &labelsFolder)
{
    QString why;
    if (!DataFolderOwner::mayWrite(cn, labelsFolder, &why))
        throw LogoFileError(why);
}

// A new label's logo, held for its row until the row is committed, never takes the place of a file that is there
// (another catalogue's, in a shared folder).
void holdNewLogo(Connection &cn, const QString &labelsFolder, const QString &path, const QImage &logo)
{
    const QString temp = writeLogoAt(DataFolderOwner::newFileIn(cn, labelsFolder), path, logo);
    QString why;
    if (!DataFolderOwner::holdNewFile(cn, temp, path, &why)) {
        RemoveFile(temp);
        throw LogoFileError(why);
    }
}

} // namespace

std::optional<LabelValues> LabelData::Load(Connection &cn, qint32 id)
{
    Recordset rs = cn.query(QStringLiteral("SELECT LabelName, LabelUrl FROM Labels WHERE LabelID = ?"), {id});
    if (!rs.next())
        return std::nullopt;
    return LabelValues{rs.text(0), rs.text(1)};
}

QString LabelData::LogoFile(const QString &labelsFolder, qint32 id)
{
    return labelsFolder + QLatin1Char('/') + QString::number(id);
}

QRect LabelData::FitLogo(QSize logoTwips)
{
    qint64 w = logoTwips.width();
    qint64 h = logoTwips.height();
    if (w > 1200) {
        h = h * 1200 / w;
        w = 1200;
    }
    if (h > 1200) {
        w = w * 1200 / h;
        h = 1200;
    }
    return QRect(int((6200 - w) / 2), int((1400 - h) / 2), int(w), int(h));
}

LabelData::Outcome LabelData::InsertLabel(Connection &cn, const QString &labelsFolder, const LabelValues &values,
                                          const QImage &logo, qint32 &newId)
{
    const QString name = values.name.trimmed();
    if (nameTaken(cn, name))
        return Outcome::Duplicate;
    if (!logo.isNull())
        requireOwnFolder(cn, labelsFolder);
    Transaction tx(cn);
    cn.exec(QStringLiteral("INSERT INTO Labels (LabelName, LabelUrl) VALUES (?, ?)"), {name, values.url.trimmed()});
    const auto id = qint32(cn.lastInsertId());
    const QString logoPath = LogoFile(labelsFolder, id);
    if (!logo.isNull())
        holdNewLogo(cn, labelsFolder, logoPath, logo);
    try {
        tx.commit();
    } catch (const DbError &) {
        if (!logo.isNull())
            RemoveFile(
                DataFolderOwner::heldName(cn, logoPath)); // the id is free again; its file must not outlive the row
        throw;
    }
    QString why;
    if (!logo.isNull() && !DataFolderOwner::placeHeldFile(cn, logoPath, &why)) {
        // Its number was taken meanwhile: the row goes again, and the logo with it once the row is gone.
        cn.exec(QStringLiteral("DELETE FROM Labels WHERE LabelID = ?"), {id});
        RemoveFile(DataFolderOwner::heldName(cn, logoPath));
        throw LogoFileError(why);
    }
    newId = id;
    return Outcome::Saved;
}

LabelData::Outcome LabelData::UpdateLabel(Connection &cn, const QString &labelsFolder, qint32 id,
                                          const QString &loadedName, const LabelValues &values, const QImage &logo)
{
    const QString name = values.name.trimmed();
    if (name != loadedName && nameTaken(cn, name))
        return Outcome::Duplicate;
    const QString logoPath = LogoFile(labelsFolder, id);
    QString temp;
    if (!logo.isNull()) {
        requireOwnFolder(cn, labelsFolder);
        temp = writeTemporaryLogo(logoPath, logo);
    }
    const auto dropTemporary = [&temp] {
        if (!temp.isEmpty())
            RemoveFile(temp);
    };
    QVariantList old;
    try {
        Transaction tx(cn);
        Recordset rs = cn.query(QStringLiteral("SELECT LabelName, LabelUrl FROM Labels WHERE LabelID = ?"), {id});
        if (!rs.next()) {
            dropTemporary();
            return Outcome::Missing;
        }
        old = {rs.value(0), rs.value(1), id};
        rs = Recordset();
        cn.exec(QStringLiteral("UPDATE Labels SET LabelName = ?, LabelUrl = ? WHERE LabelID = ?"),
                {name, values.url.trimmed(), id});
        tx.commit();
    } catch (const DbError &) {
        dropTemporary();
        throw;
    }
    // The logo takes its place only now that its row's change is in: a link is replaced itself.
    FileCommit placed;
    if (temp.isEmpty() || (placed = PlaceOver(temp, logoPath)).inPlace())
        return Outcome::Saved;
    dropTemporary();
    try {
        cn.exec(QStringLiteral("UPDATE Labels SET LabelName = ?, LabelUrl = ? WHERE LabelID = ?"), old);
    } catch (const DbError &) {
        // The old logo stays; only the new name and address could not be taken back.
    }
    throw LogoFileError(
        QStringLiteral("The logo file %1 could not be written: %2").arg(QDir::toNativeSeparators(logoPath), placed.why));
}

} // namespace vl
