/*
 * Fills an empty catalogue with made-up composers, works, recordings, tracks, media and
 * categories, using prepared inserts inside one transaction. openGeneratedCatalogue creates and
 * opens the file, then calls generateCatalogue; openSizedCatalogue first lets the environment name
 * an existing file or a scale. Rows refer to each other by ids worked out from loop counters,
 * which holds only while the tables start empty and ids count up from 1. The random choices come
 * from one seeded generator, so an added draw changes the rows after it.
 */
#include "catalogue_generator.h"

#include "core/catalogueschema.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "platform/files/programfolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace vl::bench {

namespace {

// A prepared insert reused for every row: the generator must write 600,000 tracks in seconds.
class Insert
{
public:
    // Prepares the statement once. When that fails SQLite leaves the statement null, so throwing
    // here, where the destructor will not run, leaks nothing.
    Insert(Connection &cn, const char *sql) : m_db(cn.handle())
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw DbError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)),
                          QString::fromUtf8(sql));
    }
    ~Insert() { sqlite3_finalize(m_stmt); }

    // Writes one row, binding the arguments from left to right to the question marks. The caller
    // must pass one argument for each mark: a reset keeps the old bindings, so a missing argument
    // would silently repeat the value of the row before.
    template <typename... Args>
    void operator()(const Args &...args)
    {
        // SQLite numbers parameters from 1, and the comma fold guarantees that the counter follows
        // the order of the arguments.
        int i = 1;
        (bind(i++, args), ...);
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw DbError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(m_stmt);
    }

private:
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, int v) { sqlite3_bind_int64(m_stmt, i, v); }
    // SQLite is told to copy the text, because a binding stays in place after the call while the
    // argument is often a temporary.
    void bind(int i, const QByteArray &v)
    {
        sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, const char *v) { sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_TRANSIENT); }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

const char *const lastNames[] = {"Bach",    "Dvořák",     "Saint-Saëns", "Mozart",   "Händel",   "Schubert", "Brahms",
                                 "Chopin",  "Liszt",      "Janáček",     "Sibelius", "Grieg",    "Fauré",    "Ravel",
                                 "Debussy", "Monteverdi", "Purcell",     "Vivaldi",  "Telemann", "Haydn"};
const char *const firstNames[] = {"Johann", "Antonín",  "Camille",  "Wolfgang", "Georg",
                                  "Franz",  "Johannes", "Frédéric", "Leoš",     "Jean",
                                  "Edvard", "Gabriel",  "Maurice",  "Claude",   "Henry"};
const char *const workWords[] = {"Symphony", "Concerto", "Sonata",  "Quartet",  "Mass",     "Requiem",  "Suite",
                                 "Prelude",  "Fugue",    "Cantata", "Overture", "Serenade", "Nocturne", "Étude"};

// The length comes from the array's type, so a list can grow without a change here, though the
// same seed then picks other names.
template <size_t N>
const char *pick(QRandomGenerator &rng, const char *const (&list)[N])
{
    return list[rng.bounded(int(N))];
}

} // namespace

void generateCatalogue(Connection &cn, const GeneratorCounts &c)
{
    QRandomGenerator rng(c.seed);
    // Gives up protection against a crash for speed, which suits a file that can be generated
    // again. It has to come before the transaction, since SQLite does not change these settings
    // inside one.
    cn.execScript(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;"));
    Transaction tx(cn);

    // Also the upper bounds of the random genre, label and source ids further down, so those point
    // at rows that exist.
    const int genres = 40, labels = 300, sources = 10;
    std::vector<int> workComposer; // composer of each work, by work id
    {
        Insert g(cn, "INSERT INTO Genres (GenreName) VALUES (?)");
        for (int i = 1; i <= genres; ++i)
            g(QByteArray("Genre " + QByteArray::number(i)));
        Insert l(cn, "INSERT INTO Labels (LabelName, LabelUrl) VALUES (?, ?)");
        for (int i = 1; i <= labels; ++i)
            l(QByteArray("Label " + QByteArray::number(i)),
              QByteArray("https://label" + QByteArray::number(i) + ".example"));
        Insert s(cn, "INSERT INTO Sources (SourceType) VALUES (?)");
        for (int i = 1; i <= sources; ++i)
            s(QByteArray("Source " + QByteArray::number(i)));
    }
    {
        Insert cps(cn,
                   "INSERT INTO Cps (CpsLname, CpsFname, CpsY, CpsB, CpsD, CatAcr, VRC) VALUES (?, ?, '', ?, ?, ?, 0)");
        for (int i = 1; i <= c.composers; ++i) {
            // Born 1550 to 1949, and died 30 to 89 years later. Every third composer has an empty
            // CatAcr.
            const int born = 1550 + int(rng.bounded(400));
            cps(QByteArray(QByteArray(pick(rng, lastNames)) + ' ' + QByteArray::number(i)), pick(rng, firstNames),
                QByteArray::number(born), QByteArray::number(born + 30 + int(rng.bounded(60))), i % 3 ? "BWV" : "");
        }
        Insert pfr(cn, "INSERT INTO Pfr (PfrLname, PfrFname, PfrB, PfrD) VALUES (?, ?, '', '')");
        for (int i = 1; i <= c.performers; ++i)
            pfr(QByteArray(QByteArray(pick(rng, lastNames)) + "-Ensemble " + QByteArray::number(i)),
                pick(rng, firstNames));
    }
    {
        Insert mw(cn, "INSERT INTO MainWorks (CpsID, MainWorkName) VALUES (?, ?)");
        Insert cg(cn, "INSERT INTO CpsGenres (CpsID, CpsGenreName) VALUES (?, ?)");
        for (int i = 1; i <= c.composers; ++i) {
            // Exactly two genres per composer, written in composer order, so composer i owns the
            // genre ids 2i - 1 and 2i. The works below compute their CpsGenreID from this.
            cg(i, "Orchestral");
            cg(i, "Chamber");
            if (i % 4 == 0)
                mw(i, "Collection");
        }
        Insert w(cn,
                 "INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID, MainWorkID, "
                 "CpsGenreID, GenreID, InCollection, Descr, Pers, KeyID) VALUES (?, '', ?, ?, ?, 0, ?, ?, 1, 0, 0, ?)");
        workComposer.reserve(std::size_t(c.works) + 1);
        workComposer.push_back(0); // ids count from 1
        for (int i = 1; i <= c.works; ++i) {
            const int cps = 1 + int(rng.bounded(c.composers));
            workComposer.push_back(cps);
            // The genre must belong to the work's own composer: composer 3 gives (3 - 1) * 2 + 1 =
            // 5, plus 0 or 1, so genre 5 or 6.
            w(QByteArray(QByteArray(pick(rng, workWords)) + " No. " + QByteArray::number(i % 40 + 1)),
              QByteArray::number(i % 900 + 1), QByteArray::number(1600 + int(rng.bounded(400))), cps,
              (cps - 1) * 2 + 1 + int(rng.bounded(2)), 1 + int(rng.bounded(genres)), int(rng.bounded(37)));
        }
    }
    {
        Insert rec(
            cn, "INSERT INTO Rec (RecTitle, LabelID, SupportID, SourceID, Rating, ProdNbr, Notes, RecSubTitle, "
                "Barcode, LocationCode, RelDate, Price, AddDate, ModDate) "
                "VALUES (?, ?, ?, ?, 'Good', ?, '', '', ?, '', '', '', '2026-01-01 10:00:00', '2026-01-01 10:00:00')");
        Insert cor(cn, "INSERT INTO CompOnRec (CompID, RecID, ExtraitName, Pos, CpsID) VALUES (?, ?, '', ?, ?)");
        Insert corp(cn, "INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (?, ?, 0)");
        Insert cpsOn(cn, "INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)");
        Insert pfrOn(cn, "INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, ?)");
        Insert trk(cn, "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (?, 1, ?, ?, ?)");
        Insert disc(cn, "INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (?, 1, ?)");
        // The inner max avoids a division by zero, the outer one gives each recording at least one
        // track. The division rounds down: 100 tracks over 30 recordings makes 3 each, 90 in all.
        const int tracksPerRec = std::max(1, c.tracks / std::max(1, c.recordings));
        for (int r = 1; r <= c.recordings; ++r) {
            rec(QByteArray(QByteArray(pick(rng, workWords)) + " recording " + QByteArray::number(r)),
                1 + int(rng.bounded(labels)), 1 + int(rng.bounded(11)), 1 + int(rng.bounded(sources)),
                QByteArray::number(100000 + r), QByteArray::number(4000000000000LL + r));
            for (int k = 0; k < 2; ++k) {
                const int comp = 1 + int(rng.bounded(c.works));
                // Taken from the work, so that CompOnRec, CpsOnRec and Compositions agree on the
                // composer.
                const int cps = workComposer[std::size_t(comp)];
                cor(comp, r, k + 1, cps);
                // Read before the next insert, which would replace it with its own row id.
                const qint64 corId = cn.lastInsertId();
                const int pfr = 1 + int(rng.bounded(c.performers));
                corp(corId, pfr);
                cpsOn(r, cps);
                // The work's performer is entered on the recording as well, since the card's query
                // for a work's performers joins both tables. Positions here are 0 and 1, while
                // those of the works start at 1.
                pfrOn(r, pfr, k);
            }
            for (int t = 1; t <= tracksPerRec; ++t)
                trk(r, t, QByteArray("Movement " + QByteArray::number(t)),
                    QByteArray("04:3" + QByteArray::number(t % 10)));
            // The number is written in hexadecimal, so recording 1 gets 10000001 and each
            // recording an id of its own.
            disc(r, QByteArray::number(0x10000000 + r, 16));
        }
    }
    {
        Insert img(cn,
                   "INSERT INTO Images (ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES ('Cover', ?, 'Rec', 1)");
        Insert card(cn, "INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES ('Notes', ?, ?, 1)");
        Insert web(cn, "INSERT INTO Web (WebAlias, RelatedID, RelatedCat, WebUrl) VALUES ('Site', ?, 'Cps', "
                       "'https://example.org')");
        Insert media(
            cn, "INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder, MediaSize, "
                "MediaType, VolumeName, VolumeType) VALUES (?, 'Rec', ?, ?, ?, ?, 'FLAC audio', 'music', 'Fixed')");
        for (int r = 1; r <= c.recordings; r += 2)
            img(r);
        // Rows of 50 file names in 10 folders; with a media folder every other row names a file that exists.
        int mediaRow = 0;
        const auto addMedia = [&](int rec) {
            const int n = mediaRow++;
            const QByteArray name = QByteArray("Track ") + QByteArray::number(n % 50 + 1) + ".flac";
            const QByteArray sub = QByteArray("/Composer ") + QByteArray::number(n % 10 + 1);
            // Rows 50 apart name the same file in the same folder, and only even rows are real, so
            // at most 25 files reach the disk however many rows there are.
            const bool real = !c.mediaFolder.isEmpty() && n % 2 == 0;
            const QByteArray folder = real ? c.mediaFolder.toUtf8() + sub : QByteArray("/music/missing") + sub;
            if (real) {
                QDir().mkpath(QString::fromUtf8(folder));
                QFile f(QString::fromUtf8(folder + "/" + name));
                // A file made for an earlier row is left alone. Its length follows from n % 50, as
                // MediaSize does, so the repeated rows still state the right size.
                if (!f.exists() && f.open(QIODevice::WriteOnly))
                    f.write(QByteArray(1000 + n % 50, '\0'));
            }
            media(rec, QByteArray("Track " + QByteArray::number(n % 50 + 1)), name, folder, 1000 + n % 50);
        };
        // The first recording gets up to six media rows; the second test stops this when there are
        // fewer recordings. The loop after it starts at 11 because recording 1 is already served.
        for (int k = 0; k < 6 && k < c.recordings; ++k)
            addMedia(1);
        for (int r = 11; r <= c.recordings; r += 10)
            addMedia(r);
        for (int i = 1; i <= c.composers; i += 5) {
            card(i, "Cps");
            web(i);
        }
        Insert ud(cn, "INSERT INTO UserDef (UserDefTitle) VALUES (?)");
        Insert rel(cn, "INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (?, ?, ?)");
        // One custom item per 20 composers, and at least one. The category table below repeats
        // this expression for UserDef and must stay the same, or items would miss a category or
        // categories name items that do not exist.
        for (int u = 1; u <= std::max(1, c.composers / 20); ++u) {
            ud(QByteArray("Festival " + QByteArray::number(u)));
            rel(u, 1 + int(rng.bounded(c.composers)), "Cps");
            rel(u, 1 + int(rng.bounded(c.recordings)), "Rec");
        }
    }
    {
        // Categories: each kind gets 10 categories of 5 sub-categories; every item lands in one.
        const struct
        {
            const char *kind;
            int count;
        } kinds[] = {{"Cps", c.composers},
                     {"Pfr", c.performers},
                     {"Rec", c.recordings},
                     {"UserDef", std::max(1, c.composers / 20)}};
        for (const auto &k : kinds) {
            const QByteArray kind(k.kind);
            // Table and column names cannot be bound, so they are put into the text. The temporary
            // string lasts until the constructor has prepared the statement, and it is not needed
            // after that.
            Insert cls(cn, QByteArray("INSERT INTO " + kind + "Class (" + kind + "ClassName) VALUES (?)").constData());
            Insert sub(cn, QByteArray("INSERT INTO " + kind + "SubCat (" + kind + "SubCatName, " + kind
                                      + "ClassID) VALUES (?, ?)")
                               .constData());
            Insert join(cn, QByteArray("INSERT INTO " + kind + "SubCatJoin (" + kind + "SubCatID, " + kind
                                       + "ID) VALUES (?, ?)")
                                .constData());
            for (int i = 1; i <= 10; ++i) {
                cls(QByteArray("Category " + QByteArray::number(i)));
                for (int j = 1; j <= 5; ++j)
                    sub(QByteArray("Sub " + QByteArray::number(j)), i);
            }
            // 50 is the 10 categories times the 5 sub-categories above, so it has to change with
            // them.
            for (int id = 1; id <= k.count; ++id)
                join(1 + int(rng.bounded(50)), id);
        }
    }
    {
        // Added last, so that the rows above stay as they were.
        const int onRecs = std::min(c.prolificRecordings, c.recordings);
        // The same condition as in prolificComposerId() and prolificPerformerId(), which return 0
        // when no extra rows are added.
        if (onRecs > 0) {
            // Prepared, run once without arguments and finalized in one statement. The row follows
            // c.composers others, which makes its id the one prolificComposerId() returns.
            Insert(cn, "INSERT INTO Cps (CpsLname, CpsFname, CpsY, CatAcr, VRC) VALUES ('Prolific', 'Composer', "
                       "'1700-1780', 'Op.', 0)")();
            Insert(cn,
                   "INSERT INTO Pfr (PfrLname, PfrFname, PfrB, PfrD) VALUES ('Prolific', 'Performer', '1950', '')")();
            Insert cpsOn(cn, "INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)");
            // Position 2 puts the extra performer after the two at 0 and 1.
            Insert pfrOn(cn, "INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, 2)");
            for (int r = 1; r <= onRecs; ++r) {
                cpsOn(r, prolificComposerId(c));
                pfrOn(r, prolificPerformerId(c));
            }
        }
        // Personages: every 50th work has one, sung by its performers on every recording of it.
        cn.exec(QStringLiteral("INSERT INTO Personages (CompID, PersonageName) "
                               "SELECT CompID, 'Role ' || CompID FROM Compositions WHERE CompID % 50 = 0"));
        cn.exec(QStringLiteral("UPDATE Compositions SET Pers = 1 WHERE CompID % 50 = 0"));
        // Runs after the personages are inserted, as it looks up their ids. The CompID % 50 test
        // must match the two statements above: without the WHERE, works that have no personage
        // would get null in place of 0.
        cn.exec(QStringLiteral("UPDATE CompOnRecPfr SET PersonageID = (SELECT Personages.PersonageID FROM CompOnRec "
                               "JOIN Personages ON Personages.CompID = CompOnRec.CompID "
                               "WHERE CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID) "
                               "WHERE CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec WHERE CompID % 50 = 0)"));
    }
    // The inserts above live in inner blocks, so their statements are finalized by now. An
    // exception on the way leaves without reaching this commit.
    tx.commit();
}

void openGeneratedCatalogue(Connection &cn, const QString &path, const GeneratorCounts &counts)
{
    CatalogueSchema::createCatalogue(path, ProgramFolder::file(QStringLiteral("WKeys.dat")));
    cn.open(path);
    generateCatalogue(cn, counts);
}

void openSizedCatalogue(Connection &cn, const QString &path)
{
    const QString file = qEnvironmentVariable("VL_BENCH_CATALOGUE");
    // A named file is opened as it is: nothing is generated, and both the path and the scale are
    // ignored.
    if (!file.isEmpty()) {
        if (!QFile::exists(file))
            throw DbError(0, QStringLiteral("VL_BENCH_CATALOGUE: no file ") + file);
        cn.open(file);
        return;
    }
    // An unset or unreadable variable counts as 0, which max turns into 1.
    const int scale = std::max(1, qEnvironmentVariableIntValue("VL_BENCH_SCALE"));
    GeneratorCounts counts;
    // The number of recordings of the extra composer and performer is not scaled, so their cards
    // do not grow with the catalogue.
    for (int *n : {&counts.composers, &counts.performers, &counts.recordings, &counts.tracks, &counts.works})
        *n *= scale;
    openGeneratedCatalogue(cn, path, counts);
}

// The extra composer is added after the others, so 100 composers give the id 101.
int prolificComposerId(const GeneratorCounts &counts)
{
    return std::min(counts.prolificRecordings, counts.recordings) > 0 ? counts.composers + 1 : 0;
}

int prolificPerformerId(const GeneratorCounts &counts)
{
    return std::min(counts.prolificRecordings, counts.recordings) > 0 ? counts.performers + 1 : 0;
}

} // namespace vl::bench
