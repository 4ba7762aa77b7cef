// The online import over the generated catalogue: a found 10-disc set of 200 tracks with 40 new artists and a
// cover imported as a new recording, and an update that replaces 400 tracks, each as a ratio to the raw
// statements that store the same rows:
//   vlbench_onlineimport [--benchmark_filter=...]
#include "attachments/imagestore.h"
#include "benchcatalogue.h"
#include "online/search/webimport.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "widgetbenchmain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Created at the first call and shared by the raw statements and the import, so both write their
// covers to the same disk. The folder and its files are removed when the static object is
// destroyed at exit.
QTemporaryDir &imagesFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QImage coverPicture()
{
    // A fixed size and a single colour give the same pixels on each call, so the cost of writing
    // the cover does not vary with its content.
    QImage picture(500, 500, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 90));
    return picture;
}

// Builds the found set that both sides of a comparison store, so they work on the same titles,
// artists and tracks.
vl::WebImportData foundSet(int discs, int tracksPerDisc)
{
    vl::WebImportData d;
    d.title = QStringLiteral("Complete edition");
    d.support = QStringLiteral("CD");
    d.label = QStringLiteral("Bench label");
    d.units = QString::number(discs);
    d.image = QStringLiteral("Yes");
    d.cover = coverPicture();
    // Even numbers become kind "c" and odd ones "p", which gives 20 of each.
    for (int i = 0; i < 40; ++i)
        d.artists << vl::WebImportArtist{QStringLiteral("Artist %1").arg(i), QStringLiteral("First"),
                                         i % 2 ? QStringLiteral("p") : QStringLiteral("c"), 0, false};
    // Each disc starts with a heading row that has disc 0 and no number; the real tracks follow
    // with their disc from 1 up. foundSet(10, 20) therefore holds 210 rows, of which 200 are
    // tracks.
    for (int disc = 1; disc <= discs; ++disc) {
        d.tracks << vl::WebImportTrack{QString(), QStringLiteral("DISC %1").arg(disc), QString(), 0};
        for (int t = 1; t <= tracksPerDisc; ++t)
            d.tracks << vl::WebImportTrack{QString::number(t), QStringLiteral("Track %1").arg(t),
                                           QStringLiteral("3:20"), disc};
    }
    return d;
}

// Points the import at the folder that rawImport() writes its covers to.
vl::WebImportPlaces places()
{
    return vl::WebImportPlaces{imagesFolder().path(), QString()};
}

// The rows of an import written statement by statement.
void rawImport(vl::Connection &cn, const vl::WebImportData &d)
{
    // One transaction around all the statements, so the raw side pays for a single commit and not
    // for one per row.
    vl::Transaction tx(cn);
    cn.exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES (?)"), {d.label});
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, UnitsNbr) VALUES (?, ?)"), {d.title, 10});
    // Has to be read before the next INSERT, which replaces the last id. The image, artist and
    // track rows below all refer to it.
    const qint64 rec = cn.lastInsertId();
    cn.exec(QStringLiteral("INSERT INTO Images (ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (?, ?, 'Rec', 1)"),
            {d.title, rec});
    // The file is named after the image row just inserted, so row 57 is written to the file "57".
    // Another INSERT in between would give it the wrong name.
    vl::ImageStore::writeBitmap(d.cover, imagesFolder().filePath(QString::number(cn.lastInsertId())), nullptr);
    for (const vl::WebImportArtist &a : d.artists) {
        // Kind "c" goes to Cps and CpsOnRec, any other kind to Pfr and PfrOnRec; both statements
        // of an artist must make the same choice.
        const bool composer = a.kind == QLatin1String("c");
        cn.exec(composer ? QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)")
                         : QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES (?, ?)"),
                {a.lastName, a.firstName});
        const qint64 id = cn.lastInsertId();
        cn.exec(composer ? QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)")
                         : QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID) VALUES (?, ?)"),
                {rec, id});
    }
    // Heading rows have disc 0 and are not stored, so 200 of the 210 rows reach the table.
    for (const vl::WebImportTrack &t : d.tracks)
        if (t.disc != 0)
            cn.exec(QStringLiteral(
                        "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (?, ?, ?, ?, ?)"),
                    {rec, t.disc, t.number.toInt(), t.title, t.time});
    // The commit belongs to the measured body, so its cost is part of the raw time.
    tx.commit();
}

// Shares the key "import" with BM_ImportAsNew; that key is what ties an import to its raw time.
void BM_RawImport(benchmark::State &state)
{
    vl::Connection &cn = vl::bench::defaultCatalogue();
    const vl::WebImportData d = foundSet(10, 20);
    vl::bench::measureAgainstRaw(
        state, "import", true, [] {}, [&] { rawImport(cn, d); });
}

void BM_ImportAsNew(benchmark::State &state)
{
    vl::Connection &cn = vl::bench::defaultCatalogue();
    // Filled by the preparing step and not by the measured body, so an import starts from a
    // complete set without its building being timed.
    vl::WebImportData d;
    vl::bench::measureAgainstRaw(
        state, "import", false, [&] { d = foundSet(10, 20); },
        [&] { vl::WriteNewRecording(cn, places(), d, d.title); });
}

void BM_RawReplaceTracks(benchmark::State &state)
{
    vl::Connection &cn = vl::bench::defaultCatalogue();
    // Ten discs of 40 tracks: 410 rows, of which the 400 with a disc are inserted.
    const vl::WebImportData d = foundSet(10, 40);
    vl::bench::measureAgainstRaw(
        state, "update", true, [] {},
        [&] {
            vl::Transaction tx(cn);
            cn.exec(QStringLiteral("UPDATE Rec SET ModDate = ? WHERE RecID = 1"), {vl::Connection::now()});
            // Must come before the inserts, as the new tracks carry the same RecID and would be
            // deleted with the old ones.
            cn.exec(QStringLiteral("DELETE FROM Tracks WHERE RecID = 1"));
            for (const vl::WebImportTrack &t : d.tracks)
                if (t.disc != 0)
                    cn.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                                           "VALUES (1, ?, ?, ?, ?)"),
                            {t.disc, t.number.toInt(), t.title, t.time});
            tx.commit();
        });
}

void BM_UpdateReplacingTracks(benchmark::State &state)
{
    vl::Connection &cn = vl::bench::defaultCatalogue();
    vl::WebImportData d = foundSet(10, 40);
    // Artists and cover are taken out because the raw side replaces tracks only; left in, the two
    // would not store the same rows.
    d.artists.clear();
    d.cover = QImage();
    vl::bench::measureAgainstRaw(
        state, "update", false, [] {}, [&] { vl::WriteRecordingUpdate(cn, places(), 1, d, d.title); });
}

} // namespace

// The raw benchmark of each pair is registered first, so its time is known when its partner runs.
// The count is fixed because each import adds rows to the shared catalogue: both sides add 20
// recordings, however fast they are.
BENCHMARK(BM_RawImport)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ImportAsNew)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawReplaceTracks)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UpdateReplacingTracks)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
