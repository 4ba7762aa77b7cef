/*
 * Writes a recording found on the web into the catalogue, as a new Rec row or merged into an
 * existing one, and runs the dialogs around that. WebImportCommand takes the user's choice and
 * hands over to ImportAsNew or ImportIntoExisting, which ask, report and refresh, while the two
 * Write functions do the storing in one transaction each. Inside it the support and label come
 * first because the Rec row holds their ids, and cover, artists and tracks follow because they
 * need the RecID. Ids of created rows reach the caller's WebImportData after the commit, so a
 * failed import can be repeated with the same data. Failures travel as exceptions up to the Write
 * functions, which turn them into an outcome with an error text.
 */
#include "online/search/webimport.h"

#include "attachments/imagestore.h"
#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/referencelist.h"
#include "core/windowrefresh.h"
#include "items/savefailure.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/filefolders.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/values/vbhelpers.h"
#include "recording/recartistsdata.h"
#include "recording/recrowdata.h"
#include "recording/rectracksdata.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vl {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A failure that leaves the catalogue as it was; its text is shown as it stands.
class ImportError : public std::runtime_error
{
public:
    // toStdString encodes as UTF-8 and failureText decodes with fromUtf8, so accented characters
    // in folder names and reasons survive the trip through what().
    explicit ImportError(const QString &why) : std::runtime_error(why.toStdString()) {}
};

// The leading number of a text, rounded half to even; 0 for none or one out of range.
qint64 leadingNumber(const QString &text)
{
    // Ties go to the even neighbour under the default rounding mode: "2.5" gives 2 and "3.5" gives
    // 4.
    const double v = std::nearbyint(vb::Val(text));
    // The range is tested on the double, before the cast, because converting a value that does not
    // fit the integer type is undefined. The result therefore also fits a qint32.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint64(v);
}

// Passes a text through clsDb::LeftTrim for one column. The column is handed over as state on the
// shared db object and stays set afterwards, so code that calls LeftTrim directly must set both
// names itself.
QString guard(clsDb &db, const char *table, const char *column, const QString &value)
{
    db.TableName = QString::fromLatin1(table);
    db.FieldName = QString::fromLatin1(column);
    return db.LeftTrim(value);
}

// Runs one INSERT with bound values and returns the key of the new row. The key is read straight
// after the statement, since another insert on the same connection would change it.
qint32 insertNamed(Connection &cn, const char *sql, const QVariantList &values)
{
    cn.exec(QString::fromLatin1(sql), values);
    return qint32(cn.lastInsertId());
}

// The support and label ids the recording takes: matched ones as they are, kept texts without a match as new
// rows.
struct SharedIds
{
    // An id of 0 means the recording gets no support or no label.
    qint32 support = 0;
    qint32 label = 0;
    // The two flags tell writeBack which ids are new to the caller; matched ids came from the
    // caller in the first place.
    bool supportCreated = false;
    bool labelCreated = false;
};

// Must run inside the transaction, so that a rollback also removes the rows it adds. With
// supportId 4 and "CD" the id stays 4 and nothing is inserted; with labelId 0 and a label text a
// Labels row is added and its key used; with id 0 and no text the id stays 0.
SharedIds resolveShared(Connection &cn, clsDb &db, const WebImportData &data)
{
    // Fills the two ids and leaves both created flags false.
    SharedIds ids{data.supportId, data.labelId};
    const QString support = guard(db, "Supports", "SupportType", data.support);
    const QString label = guard(db, "Labels", "LabelName", data.label);
    // The test is on the guarded text, so a value that guard leaves empty creates no row.
    if (!support.isEmpty() && ids.support == 0) {
        ids.support = insertNamed(cn, "INSERT INTO Supports (SupportType) VALUES (?)", {support});
        ids.supportCreated = true;
    }
    if (!label.isEmpty() && ids.label == 0) {
        ids.label = insertNamed(cn, "INSERT INTO Labels (LabelName) VALUES (?)", {label});
        ids.labelCreated = true;
    }
    return ids;
}

// The composer reference list, read once and only when a row needs it.
class ComposerList
{
public:
    // Keeps the path and reads nothing yet; an import without reference-list composers does not
    // touch the file.
    explicit ComposerList(QString path) : m_path(std::move(path)) {}

    // The entry's values in list order (ID, last name, first name, born, death, date note, acronym).
    std::optional<QStringList> entry(qint32 id)
    {
        // The optional tells "not read yet" from "read and empty", so a list without rows is not
        // opened again for the next composer.
        if (!m_rows) {
            m_rows.emplace();
            const PersistedRecordset rs = PersistedRecordset::open(m_path);
            for (const QVariantList &row : rs.getRows()) {
                QStringList texts;
                for (const QVariant &v : row)
                    texts << PersistedRecordset::toText(v);
                // Keyed by the list's own id column; if an id occurs twice, the later row wins.
                m_rows->insert(row.value(ReferenceList::CpsId).toInt(), texts);
            }
        }
        const auto it = m_rows->constFind(id);
        if (it == m_rows->constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QString m_path;
    std::optional<QMap<qint32, QStringList>> m_rows;
};

// Creates the composers and performers the catalogue lacks; the artists get their catalogue ids (and lose
// the reference-list mark) in the copy handed in, which the caller takes over once everything committed.
void createMissingArtists(Connection &cn, clsDb &db, const QString &composerListPath, QList<WebImportArtist> &artists)
{
    // One list object serves the whole loop, so several composers from the reference list cost one
    // read of the file.
    ComposerList refList(composerListPath);
    for (WebImportArtist &a : artists) {
        // A composer's id has two meanings: with fromReferenceList set it is an id in the
        // reference list, otherwise a key in Cps. A non-zero id without the mark is already in the
        // catalogue and is skipped.
        if (a.kind == QLatin1String("c")) {
            if (a.id != 0 && !a.fromReferenceList)
                continue;
            std::optional<QStringList> e;
            if (a.id != 0)
                e = refList.entry(a.id);
            if (e) {
                // QStringList::value gives an empty string past the end, so a short list row
                // yields empty columns instead of an invalid access.
                auto at = [&e](int i) { return e->value(i); };
                // The old a.id, still the reference-list id, goes into VRC before the result
                // replaces it. An entry with list id 512 is stored with VRC 512, and a.id then
                // becomes the new Cps key, say 87.
                a.id = insertNamed(cn,
                                   "INSERT INTO Cps (CpsLname, CpsFname, CpsB, CpsD, CpsY, CatAcr, VRC) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                   {guard(db, "Cps", "CpsLname", at(ReferenceList::CpsLname)),
                                    guard(db, "Cps", "CpsFname", at(ReferenceList::CpsFname)),
                                    guard(db, "Cps", "CpsB", at(ReferenceList::CpsBorn)),
                                    guard(db, "Cps", "CpsD", at(ReferenceList::CpsDeath)),
                                    guard(db, "Cps", "CpsY", at(ReferenceList::CpsDateNote)),
                                    guard(db, "Cps", "CatAcr", at(ReferenceList::CpsCatAcr)), a.id});
            } else {
                // No match, or an entry the list no longer has: the composer is made from the found names.
                a.id =
                    insertNamed(cn, "INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)",
                                {guard(db, "Cps", "CpsLname", a.lastName), guard(db, "Cps", "CpsFname", a.firstName)});
            }
            // With the mark left on, a later import of the same data would take the catalogue key
            // for a reference-list id and create the composer a second time.
            a.fromReferenceList = false;
        } else if (a.kind == QLatin1String("p") && a.id == 0) {
            // Performers are not looked up in the reference list, so the found names are all that
            // is stored.
            a.id = insertNamed(cn, "INSERT INTO Pfr (PfrLname, PfrFname) VALUES (?, ?)",
                               {guard(db, "Pfr", "PfrLname", a.lastName), guard(db, "Pfr", "PfrFname", a.firstName)});
        }
    }
}

// Picks the ids of one kind in first-seen order, without zeros or repeats: 5, 0, 5, 9 gives 5, 9.
// Call it after createMissingArtists, since an artist still at id 0 is dropped.
QList<qint32> artistIds(const QList<WebImportArtist> &artists, const char *kind)
{
    QList<qint32> ids;
    for (const WebImportArtist &a : artists)
        if (a.kind == QLatin1String(kind) && a.id != 0 && !ids.contains(a.id))
            ids << a.id;
    return ids;
}

// Collects the first column of each row; the statement must have exactly one placeholder, which
// takes the RecID.
QList<qint32> linkedIds(Connection &cn, const char *sql, qint32 recId)
{
    QList<qint32> ids;
    Recordset rs = cn.query(QString::fromLatin1(sql), {recId});
    while (rs.next())
        ids << qint32(rs.integer(0));
    return ids;
}

// Links the artists to the recording after the links it has; none is linked twice, none removed.
void linkArtists(Connection &cn, qint32 recId, const QList<WebImportArtist> &artists)
{
    // The stored links are read first because the Save functions are handed the complete list, old
    // links in front and new ones behind. Performers are read by Pos so that their order is
    // carried over.
    QList<qint32> cps = linkedIds(cn, "SELECT CpsID FROM CpsOnRec WHERE RecID = ?", recId);
    QList<qint32> pfr = linkedIds(cn, "SELECT PfrID FROM PfrOnRec WHERE RecID = ? ORDER BY Pos", recId);
    const int cpsBefore = int(cps.size());
    const int pfrBefore = int(pfr.size());
    for (qint32 id : artistIds(artists, "c"))
        if (!cps.contains(id))
            cps << id;
    for (qint32 id : artistIds(artists, "p"))
        if (!pfr.contains(id))
            pfr << id;
    // The lists can only grow here, so an equal size means there is nothing new and the save is
    // skipped.
    if (cps.size() != cpsBefore)
        RecArtistsData::SaveComposers(cn, recId, cps);
    if (pfr.size() != pfrBefore)
        RecArtistsData::SavePerformers(cn, recId, pfr);
}

// An update only adds links: a new performer is credited on none of the works already on the recording, and
// the links already there keep their order.
void addArtistLinks(Connection &cn, qint32 recId, const QList<WebImportArtist> &artists)
{
    // No order is asked for, because these lists serve only to test whether a link exists. Links
    // are inserted one by one instead of saving the whole list as linkArtists does.
    const QList<qint32> cps = linkedIds(cn, "SELECT CpsID FROM CpsOnRec WHERE RecID = ?", recId);
    const QList<qint32> pfr = linkedIds(cn, "SELECT PfrID FROM PfrOnRec WHERE RecID = ?", recId);
    // artistIds has already removed repeats, so checking against the stored links is enough to
    // avoid a double insert.
    for (qint32 id : artistIds(artists, "c"))
        if (!cps.contains(id))
            cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {recId, id});
    for (qint32 id : artistIds(artists, "p"))
        if (!pfr.contains(id))
            cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID) VALUES (?, ?)"), {recId, id});
}

// Tracks of the list by disc, in list order; disc header rows are left out.
void insertTracks(Connection &cn, clsDb &db, qint32 recId, const QList<WebImportTrack> &tracks)
{
    // The map sorts by disc number, so tracks listed under discs 2, 1, 2 are saved as disc 1 with
    // one track and then disc 2 with two, each in list order.
    QMap<qint32, QList<TrackEntry>> discs;
    for (const WebImportTrack &t : tracks) {
        // Disc 0 marks a header row, which is display text and not a track.
        if (t.disc == 0)
            continue;
        discs[t.disc] << TrackEntry{t.number, guard(db, "Tracks", "TrackName", t.title),
                                    guard(db, "Tracks", "TrackLen", t.time)};
    }
    for (auto it = discs.cbegin(); it != discs.cend(); ++it)
        RecTracksData::SaveDisc(cn, recId, it.key(), it.value());
}

// The cover to store, or none with the reason when what was kept is no sane picture.
std::optional<QImage> checkedCover(const WebImportData &data, QString &note)
{
    // Having no cover is normal and leaves the note empty; a rejected picture sets the note, and
    // the import goes on without it.
    if (!HasImportCover(data))
        return std::nullopt;
    // An empty answer means the picture passed.
    const QString why = ImageStore::checkPicture(data.cover);
    if (!why.isEmpty()) {
        note = QStringLiteral("The cover was not imported: ") + why;
        return std::nullopt;
    }
    return data.cover;
}

// Called before the transaction begins, so an unusable folder ends the import before any row is
// written. A missing folder fails the isDir test.
void requireImagesFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable())
        throw ImportError(QStringLiteral("The images folder %1 cannot be written.").arg(folder));
}

// Database failures are shown with their code; other exceptions, ImportError among them, give
// their plain text.
QString failureText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return QStringLiteral("Database error #%1: %2").arg(db->code()).arg(db->message());
    return QString::fromUtf8(e.what());
}

// The stored values of the Rec row that an import writes from the specifications list.
struct RecValues
{
    // The texts have been through guard. An empty text, or 0 units, means the import brings no
    // value for that column.
    QString prodNbr, price, relDate, barcode;
    qint64 units = 0;
};

RecValues recValues(clsDb &db, const WebImportData &data)
{
    return RecValues{guard(db, "Rec", "ProdNbr", data.prodNbr), guard(db, "Rec", "Price", data.price),
                     guard(db, "Rec", "RelDate", data.relDate), guard(db, "Rec", "Barcode", data.barcode),
                     leadingNumber(data.units)};
}

// A new picture of the recording; its id, so that a later failure can remove its file.
qint64 addCover(ImageStore &images, qint32 recId, const QString &title, const QImage &cover)
{
    // Failure is thrown, not returned, so that it rolls back the caller's transaction. The caller
    // must keep the id outside its try block, where undoFailed can still reach it.
    QString why;
    const std::optional<ImageDocRow> row = images.add(recId, QStringLiteral("Rec"), title, cover, &why);
    if (!row)
        throw ImportError(QStringLiteral("The cover could not be stored: ") + why);
    return row->ID;
}

// After a rollback: the new picture's file goes too, and nothing is reported as imported.
void undoFailed(WebImportOutcome &out, const ImageStore &images, std::optional<qint64> newImage,
                const std::exception &e)
{
    // The rollback takes back the image row but cannot take back a file on disk, so the file is
    // removed by hand. Without an id no picture was added and there is nothing to remove.
    if (newImage)
        RemoveFile(images.fileOf(*newImage));
    out.error = failureText(e);
    // A remark about the cover would suggest that the rest had been imported.
    out.coverNote.clear();
}

// Call this only after the commit; earlier, a rollback would leave the data pointing at rows that
// do not exist. Afterwards a repeated import finds non-zero ids and reuses the rows.
void writeBack(WebImportData &data, const SharedIds &ids, const QList<WebImportArtist> &artists)
{
    if (ids.supportCreated)
        data.supportId = ids.support;
    if (ids.labelCreated)
        data.labelId = ids.label;
    data.artists = artists;
}

} // namespace

// Looks at the specification texts alone. Matched ids, the picture itself, artists and tracks do
// not count here, which is why callers test those separately.
bool HasImportData(const WebImportData &d)
{
    for (const QString *v :
         {&d.title, &d.support, &d.label, &d.prodNbr, &d.units, &d.price, &d.relDate, &d.barcode, &d.image})
        if (!v->isEmpty())
            return true;
    return false;
}

bool HasImportArtists(const WebImportData &d)
{
    return !d.artists.isEmpty();
}

// Disc header rows count too, although insertTracks leaves them out.
bool HasImportTracks(const WebImportData &d)
{
    return !d.tracks.isEmpty();
}

// Tests the picture itself, not the image text, which HasImportData counts.
bool HasImportCover(const WebImportData &d)
{
    return !d.cover.isNull();
}

// Reports failure through the outcome instead of throwing, for exceptions derived from
// std::exception. On failure data is left untouched.
WebImportOutcome WriteNewRecording(Connection &cn, const WebImportPlaces &places, WebImportData &data,
                                   const QString &importTitle)
{
    WebImportOutcome out;
    // Declared outside the try block, like the image store, because the handler needs both to
    // clean up.
    std::optional<qint64> newImage;
    ImageStore images(cn, places.imagesFolder);
    try {
        // Both cover checks come before the transaction and differ in weight: a bad picture costs
        // the cover alone, an unwritable folder stops the whole import.
        const std::optional<QImage> cover = checkedCover(data, out.coverNote);
        if (cover)
            requireImagesFolder(places.imagesFolder);
        Transaction tx(cn);
        clsDb db(cn);
        const SharedIds shared = resolveShared(cn, db, data);
        const RecValues v = recValues(db, data);
        RecFields f;
        f.RecTitle = guard(db, "Rec", "RecTitle", importTitle);
        f.LabelID = shared.label;
        f.SupportID = shared.support;
        f.ProdNbr = v.prodNbr;
        f.Barcode = v.barcode;
        // A new recording has at least one unit: "3" stays 3, while an empty text, "0" or "-2"
        // becomes 1.
        f.UnitsNbr = v.units >= 1 ? v.units : 1;
        f.RelDate = v.relDate;
        f.Price = v.price;
        // Passing id 0 asks for a new row; getting 0 back is treated as failure, since the links
        // and tracks below would have no recording to belong to.
        const qint32 recId = RecRowData::Save(cn, 0, f);
        if (recId == 0)
            throw ImportError(QStringLiteral("The recording was not stored."));
        // The id is remembered at once, because the artist or track steps that follow may still
        // fail and the file must then go.
        if (cover)
            newImage = addCover(images, recId, f.RecTitle, *cover);
        // Works on a copy so that ids from rows that are rolled back do not reach the caller's
        // list.
        QList<WebImportArtist> artists = data.artists;
        createMissingArtists(cn, db, places.composerListPath, artists);
        linkArtists(cn, recId, artists);
        insertTracks(cn, db, recId, data.tracks);
        tx.commit();
        writeBack(data, shared, artists);
        out.ok = true;
        out.recId = recId;
    } catch (const std::exception &e) {
        undoFailed(out, images, newImage, e);
    }
    return out;
}

namespace {

// Only the columns a found recording brings are written; the others keep what they hold, NULL included.
void updateRecRow(Connection &cn, qint32 recId, const QString &title, const SharedIds &shared, const RecValues &v)
{
    // Column texts and values are collected side by side and must stay in step. With just a title
    // and a price the statement sets RecTitle, Price, UnitsNbr and ModDate, with the values title,
    // price and current time, then the RecID.
    QStringList sets;
    QVariantList params;
    // The column name becomes part of the SQL text, so pass literals here; values are bound.
    const auto set = [&](const char *column, const QVariant &value) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        params << value;
    };
    if (!title.isEmpty())
        set("RecTitle", title);
    if (shared.label != 0)
        set("LabelID", shared.label);
    if (shared.support != 0)
        set("SupportID", shared.support);
    for (const auto &[value, column] :
         {std::pair{&v.prodNbr, "ProdNbr"}, {&v.barcode, "Barcode"}, {&v.price, "Price"}, {&v.relDate, "RelDate"}})
        if (!value->isEmpty())
            set(column, *value);
    // Without a number from the import, a stored 0 is raised to 1 and other values stay. NULL
    // stays NULL too, since NULL = 0 is not true and the ELSE branch returns it.
    if (v.units != 0)
        set("UnitsNbr", v.units);
    else
        sets << QStringLiteral("UnitsNbr = CASE WHEN UnitsNbr = 0 THEN 1 ELSE UnitsNbr END");
    set("ModDate", Connection::now());
    // Added last because its placeholder stands in the WHERE clause, behind those of the SET list.
    params << recId;
    cn.exec(QStringLiteral("UPDATE Rec SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RecID = ?"),
            params);
}

} // namespace

WebImportOutcome WriteRecordingUpdate(Connection &cn, const WebImportPlaces &places, qint32 recId, WebImportData &data,
                                      const QString &importTitle)
{
    WebImportOutcome out;
    std::optional<qint64> newImage;
    // Remembers the picture to replace until after the commit; it and the cover are declared out
    // here because the step behind the try block uses them.
    std::optional<ImageDocRow> replacedImage;
    std::optional<QImage> cover;
    ImageStore images(cn, places.imagesFolder);
    try {
        cover = checkedCover(data, out.coverNote);
        if (cover)
            requireImagesFolder(places.imagesFolder);
        Transaction tx(cn);
        // An UPDATE on a missing row changes nothing and raises no error, so the row's existence
        // is tested explicitly, inside the same transaction as the writes.
        if (!cn.query(QStringLiteral("SELECT 1 FROM Rec WHERE RecID = ?"), {recId}).next())
            throw ImportError(QStringLiteral("The recording is no longer in the catalogue."));
        clsDb db(cn);
        const SharedIds shared = resolveShared(cn, db, data);
        const QString title = guard(db, "Rec", "RecTitle", importTitle);
        updateRecRow(cn, recId, title, shared, recValues(db, data));
        if (cover) {
            // The first picture of the recording is the one to be replaced; further pictures stay
            // as they are. Without a picture the cover is added, and its file is covered by
            // undoFailed.
            const std::vector<ImageDocRow> rows = images.rows(recId, QStringLiteral("Rec"));
            if (rows.empty()) {
                newImage = addCover(images, recId, title.isEmpty() ? QStringLiteral("Cover") : title, *cover);
            } else {
                replacedImage = rows.front();
            }
        }
        // Copied even when there are no artists, so that writeBack can assign it back
        // unconditionally.
        QList<WebImportArtist> artists = data.artists;
        if (HasImportArtists(data)) {
            createMissingArtists(cn, db, places.composerListPath, artists);
            addArtistLinks(cn, recId, artists);
        }
        // The old tracks are deleted only when the import brings a track list; otherwise they
        // stay.
        if (HasImportTracks(data)) {
            // Every disc's tracks go, as the summary announced.
            cn.exec(QStringLiteral("DELETE FROM Tracks WHERE RecID = ?"), {recId});
            insertTracks(cn, db, recId, data.tracks);
        }
        tx.commit();
        writeBack(data, shared, artists);
        out.ok = true;
        out.recId = recId;
    } catch (const std::exception &e) {
        undoFailed(out, images, newImage, e);
        return out;
    }
    // The old picture is replaced only now that the rest is committed; its row keeps its title and place.
    if (replacedImage) {
        // The import has already succeeded here, so a failure becomes a note and the outcome stays
        // ok. The cover is certain to be set, since replacedImage is filled only when there is
        // one.
        QString why;
        if (!images.replace(replacedImage->ID, replacedImage->Title, *cover, &why))
            out.coverNote = QStringLiteral("The cover was not replaced: ") + why;
    }
    return out;
}

// Builds the text for the confirmation box and writes nothing. A database error drops the lines
// that needed the query, not the whole summary.
QString BuildUpdateSummary(Connection &cn, qint32 recId, const WebImportData &data, const QString &importTitle,
                           bool specs, bool artists, bool tracks)
{
    clsDb db(cn);
    QString summary;
    if (specs) {
        QString block;
        std::optional<RecFields> stored;
        try {
            // Only read: nothing is written before the user confirms.
            stored = RecRowData::Read(cn, recId);
        } catch (const DbError &) {
            // The entries that need the stored row are left out.
        }
        if (stored) {
            const RecFields &f = *stored;
            if (!importTitle.isEmpty() && importTitle != f.RecTitle)
                block = QStringLiteral("Old Title: ") + f.RecTitle + CRLF + QStringLiteral("New Title: ") + importTitle;
            // NULL units become an empty text, which the loop below treats as no old value.
            const QString units = f.UnitsNbr ? QString::number(*f.UnitsNbr) : QString();
            const struct
            {
                QString now, old;
                const char *oldLabel, *newLabel;
            } rows[] = {
                {guard(db, "Rec", "ProdNbr", data.prodNbr), f.ProdNbr, "Old Prod #: ", "New Prod #: "},
                {data.units, units, "Old Units: ", "New Units: "},
                {guard(db, "Rec", "Price", data.price), f.Price, "Old Price: ", "New Price : "},
                {guard(db, "Rec", "RelDate", data.relDate), f.RelDate, "Old Rel. Date: ", "New Rel. Date : "},
                {guard(db, "Rec", "Barcode", data.barcode), f.Barcode, "Old Barcode: ", "New Barcode : "},
            };
            // A line pair appears when both values exist and differ: price "10" against "12" is
            // listed, while filling an empty price is not announced.
            for (const auto &r : rows)
                if (!r.now.isEmpty() && !r.old.isEmpty() && r.now != r.old)
                    block +=
                        CRLF + QString::fromLatin1(r.oldLabel) + r.old + CRLF + QString::fromLatin1(r.newLabel) + r.now;
            const struct
            {
                QString now;
                qint32 newId, storedId;
                const char *sql, *oldLabel, *newLabel;
            } shared[] = {
                {guard(db, "Supports", "SupportType", data.support), data.supportId, f.SupportID,
                 "SELECT SupportType FROM Supports WHERE SupportID = ?", "Old Support: ", "New Support : "},
                {guard(db, "Labels", "LabelName", data.label), data.labelId, f.LabelID,
                 "SELECT LabelName FROM Labels WHERE LabelID = ?", "Old Label: ", "New Label : "},
            };
            for (const auto &r : shared) {
                // Skips what brings no change of a matched row: no text, no matched id (a new row
                // would be created), or the same id as stored.
                if (r.now.isEmpty() || r.newId == 0 || r.newId == r.storedId)
                    continue;
                try {
                    // Only the old name needs a query, as the new one is already in r.now. If the
                    // stored id has no row, no lines are added.
                    Recordset rs = cn.query(QString::fromLatin1(r.sql), {r.storedId});
                    if (rs.next())
                        block += CRLF + QString::fromLatin1(r.oldLabel) + rs.text(0) + CRLF
                               + QString::fromLatin1(r.newLabel) + r.now;
                } catch (const DbError &) {
                }
            }
        }
        if (data.image == QLatin1String("Yes") && HasImportCover(data)) {
            try {
                if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Images WHERE RelatedID = ? AND RelatedCat = 'Rec'"),
                              {recId})
                        .toLongLong()
                    > 0)
                    block += CRLF + QStringLiteral("Image: will be replaced.");
            } catch (const DbError &) {
            }
        }
        if (!block.isEmpty())
            summary += QStringLiteral("SPECIFICATIONS:") + CRLF + block + CRLF + CRLF;
    }
    if (artists && !data.artists.isEmpty()) {
        summary += QStringLiteral("ARTISTS:") + CRLF + QStringLiteral("The following artists will be added")
                 + QStringLiteral(" to the existing ones (unless duplicates):") + CRLF;
        for (const WebImportArtist &a : data.artists)
            summary += guard(db, "Cps", "CpsLname", a.firstName) + QLatin1Char(' ')
                     + guard(db, "Cps", "CpsLname", a.lastName) + CRLF;
    }
    if (tracks) {
        try {
            // The caution is given only when there are old tracks to lose.
            if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tracks WHERE RecID = ?"), {recId}).toLongLong() > 0)
                summary += QStringLiteral("TRACKS:") + CRLF
                         + QStringLiteral("CAUTION: ALL the old tracks will be replaced.") + CRLF;
        } catch (const DbError &) {
        }
    }
    // The heading is added only when there is something to announce; otherwise the box holds just
    // the question.
    if (!summary.isEmpty())
        summary = QStringLiteral("UDTATE RECORDING: ") + CRLF + CRLF + CRLF + CRLF
                + QStringLiteral("The following modifications will be made:") + CRLF + CRLF + summary;
    return summary + CRLF + QStringLiteral("Confirm?") + CRLF;
}

namespace {

// For failures before or during the transaction, since the message promises an unchanged
// catalogue. The failed flag keeps WebImportCommand from recording an id.
WebImportResult reportImportFailure(const QString &error)
{
    msgBox(QStringLiteral("The recording could not be imported; the catalogue is unchanged.") + CRLF + error,
           MsgButtons::Ok, MsgIcon::Critical);
    WebImportResult r;
    r.failed = true;
    return r;
}

WebImportResult landed(qint32 recId)
{
    WebImportResult r;
    r.done = true;
    r.recId = recId;
    return r;
}

// After a landed import: the cover's note, then whether to start a new search.
bool askNewSearch(const WebImportOutcome &o, const QString &done)
{
    // The note gets its own box first, because the import itself succeeded and only the cover did
    // not.
    if (!o.coverNote.isEmpty())
        msgBox(o.coverNote, MsgButtons::Ok, MsgIcon::Exclamation);
    return msgBox(done + CRLF + QStringLiteral("Clear all results and start a new search?"), MsgButtons::YesNo,
                  MsgIcon::Information)
        == MsgResult::Yes;
}

} // namespace

WebImportResult ImportAsNew(Connection &cn, const WebImportPlaces &places, WebImportData &data,
                            const QString &importTitle)
{
    const WebImportOutcome o = WriteNewRecording(cn, places, data, importTitle);
    if (!o.ok)
        return reportImportFailure(o.error);
    RefreshMainList(3, o.recId);
    WebImportResult r = landed(o.recId);
    // The question is answered before the card opens, and the answer is returned for the caller to
    // act on.
    r.newSearch = askNewSearch(o, QStringLiteral("The recording has been saved successfully."));
    OpenCard(o.recId, QStringLiteral("Rec"));
    return r;
}

WebImportResult ImportIntoExisting(Connection &cn, const WebImportPlaces &places, qint32 recId, WebImportData &data,
                                   const QString &importTitle)
{
    bool exists = false;
    try {
        // Checked early so that the user is not asked to confirm an update of a missing recording.
        // WriteRecordingUpdate checks again, because the row can disappear while the confirmation
        // box is open.
        exists = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Rec WHERE RecID = ?"), {recId}).toLongLong() > 0;
    } catch (const DbError &e) {
        return reportImportFailure(failureText(e));
    }
    if (!exists) {
        return reportImportFailure(QStringLiteral("The recording is no longer in the catalogue."));
    }
    const QString summary = BuildUpdateSummary(cn, recId, data, importTitle, HasImportData(data),
                                               HasImportArtists(data), HasImportTracks(data));
    if (msgBox(summary, MsgButtons::OkCancel, MsgIcon::Question) != MsgResult::Ok) {
        // A cancelled import is neither done nor failed, but it carries the chosen id, which
        // WebImportCommand still records as the last one.
        WebImportResult cancelled;
        cancelled.recId = recId;
        return cancelled;
    }
    const WebImportOutcome o = WriteRecordingUpdate(cn, places, recId, data, importTitle);
    if (!o.ok)
        return reportImportFailure(o.error);
    RefreshMainList(3, recId);
    WebImportResult r = landed(recId);
    r.newSearch = askNewSearch(o, QStringLiteral("The recording has been updated successfully."));
    RefreshOpenCard(QStringLiteral("Rec"), recId);
    return r;
}

WebImportResult WebImportCommand(Connection &cn, const WebImportPlaces &places, WebImportData &data)
{
    // One kind of content is enough to go on; a cover alone will do.
    if (!HasImportData(data) && !HasImportArtists(data) && !HasImportTracks(data) && !HasImportCover(data)) {
        msgBox(QStringLiteral("Nothing to import!"), MsgButtons::Ok, MsgIcon::Exclamation);
        return {};
    }
    const ImportRecWebResult choice = OpenNewFormImportRecWeb(false, data.title);
    if (!choice.RetBool)
        return {};
    WebImportResult r;
    // Action 0 stores a new recording; another value updates the one in RetId. The title comes
    // from the dialog, not from data.title, which merely pre-fills it.
    if (choice.Action == 0) {
        r = ImportAsNew(cn, places, data, choice.Title);
    } else {
        // With no recording picked there is nothing to update, and the early return also leaves
        // the remembered id alone.
        if (choice.RetId == 0)
            return {};
        r = ImportIntoExisting(cn, places, choice.RetId, data, choice.Title);
    }
    // Runs after a finished import and after a cancelled confirmation; a failed one keeps the
    // previous value.
    if (!r.failed)
        WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QString::number(r.recId), ConfigFile);
    return r;
}

} // namespace vl
