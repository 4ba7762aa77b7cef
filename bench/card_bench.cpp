// Opening a card's data on a large catalogue, each as a ratio to the same rows read with the raw SQLite API:
//   vlbench_card [--benchmark_filter=...]
// The catalogue is generated once per run with the generator's default counts: its extra composer and
// performer are on 5,000 recordings each.
#include "catalogue_generator.h"
#include "rawquery.h"
#include "widgetbenchmain.h"
#include "card/cardheader.h"
#include "card/recordingcontents.h"
#include "card/recordingrows.h"
#include "card/relationrows.h"
#include "platform/database/connection.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// Used both to generate the catalogue and to work out the ids of the extra composer and performer,
// so the two must not be given different counts.
const vl::bench::GeneratorCounts counts;

// Generated on the first call, which has to fall outside the timed stretch. The folder is declared
// before the connection and so outlives it at exit.
vl::Connection &catalogue()
{
    static QTemporaryDir dir;
    static vl::Connection cn;
    if (!cn.isOpen()) {
        vl::bench::openGeneratedCatalogue(cn, dir.path() + QStringLiteral("/bench.vlb"), counts);
    }
    return cn;
}

// The values double as the benchmark's argument: cards() passes them on and BM_Card casts them
// back, so a new order changes which card a result's number stands for.
enum Card { ComposerRecordings, PerformerRecordings, Recording, CustomRelations, ComposerRelations };

// The card each case opens: the extra composer and performer, a recording with works, performers and
// tracks, a custom item with relations, a composer with a related custom item.
qint32 cardId(Card c)
{
    switch (c) {
    case ComposerRecordings:
        return vl::bench::prolificComposerId(counts);
    case ComposerRelations: {
        // Kept after the first lookup, because openCard() calls cardId() while the clock runs and
        // a query there would count as the card's time. rawStatements() makes the first call
        // before the loop.
        static const qint32 related =
            qint32(catalogue()
                       .scalar(QStringLiteral("SELECT ItemID FROM Relations WHERE ItemType = 'Cps' ORDER BY ItemID"))
                       .toInt());
        return related;
    }
    case PerformerRecordings:
        return vl::bench::prolificPerformerId(counts);
    case Recording:
    case CustomRelations:
        // Ids count from 1, so these are the first recording, which the generator gives two works,
        // performers and tracks, and the first custom item, which gets two relations.
        return 1;
    }
    return 0;
}

// Ids are written into the SQL text because the raw reader is handed a complete statement without
// values to bind.
QString n(qint32 id)
{
    return QString::number(id);
}

// The kind completes the table and column names: "Cps" gives CpsClass, CpsSubCat and
// CpsSubCatJoin. The joins are inner ones, so an item without a category gives no row.
QString classSql(const QString &kind, qint32 id)
{
    return QStringLiteral("SELECT c.%1ClassName, s.%1SubCatName FROM %1Class c JOIN %1SubCat s ON c.%1ClassID = "
                          "s.%1ClassID JOIN %1SubCatJoin j ON s.%1SubCatID = j.%1SubCatID WHERE j.%1ID = %2 "
                          "ORDER BY c.%1ClassName")
        .arg(kind, n(id));
}

// The link table and its id column choose whose recordings are listed: CpsOnRec with CpsID for a
// composer, PfrOnRec with PfrID for a performer. Labels, sources and supports are left joins, so a
// recording that lacks one still appears.
QString recordingsSql(const QString &link, const QString &idColumn, qint32 id)
{
    return QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Labels.LabelName, Rec.ProdNbr, Supports.SupportType, "
                          "Sources.SourceType, Rec.Rating, Rec.Notes, Supports.IconName FROM %1 "
                          "JOIN Rec ON Rec.RecID = %1.RecID LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                          "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                          "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID WHERE %1.%2 = %3 "
                          "ORDER BY Rec.RecTitle")
        .arg(link, idColumn, n(id));
}

// Reads the performers of all the card's recordings in one statement, ordered so that the rows of
// one recording lie together. With PfrOnRec as the link, the inner select finds the performer's
// recordings and the outer one lists everybody on them, not just that performer.
QString performersSql(const QString &link, const QString &idColumn, qint32 id)
{
    return QStringLiteral("SELECT PfrOnRec.RecID, Pfr.PfrLname FROM PfrOnRec JOIN Pfr ON Pfr.PfrID = PfrOnRec.PfrID "
                          "WHERE PfrOnRec.RecID IN (SELECT RecID FROM %1 WHERE %2 = %3) "
                          "ORDER BY PfrOnRec.RecID, PfrOnRec.Pos, Pfr.PfrLname")
        .arg(link, idColumn, n(id));
}

// The statements whose rows the card shows, read raw.
QStringList rawStatements(Card c)
{
    const qint32 id = cardId(c);
    switch (c) {
    case ComposerRecordings:
        return {QStringLiteral("SELECT CpsFname, CpsLname, CpsY, LastState FROM Cps WHERE CpsID = ") + n(id),
                classSql(QStringLiteral("Cps"), id),
                performersSql(QStringLiteral("CpsOnRec"), QStringLiteral("CpsID"), id),
                recordingsSql(QStringLiteral("CpsOnRec"), QStringLiteral("CpsID"), id)};
    case PerformerRecordings:
        return {QStringLiteral("SELECT PfrFname, PfrLname, PfrB, PfrD, LastState FROM Pfr WHERE PfrID = ") + n(id),
                classSql(QStringLiteral("Pfr"), id),
                performersSql(QStringLiteral("PfrOnRec"), QStringLiteral("PfrID"), id),
                recordingsSql(QStringLiteral("PfrOnRec"), QStringLiteral("PfrID"), id)};
    // The statement on CompOnRecPfr also joins PfrOnRec on the same recording, so a performer
    // named on a work but not on the recording itself is left out.
    case Recording:
        return {
            QStringLiteral("SELECT RecTitle, RecSubTitle, LastState, LastStateRec, LastStateRecSplitterPos FROM Rec "
                           "WHERE RecID = ")
                + n(id),
            classSql(QStringLiteral("Rec"), id),
            QStringLiteral(
                "SELECT Rec.*, Labels.LabelName, Supports.SupportType, Supports.IconName, Sources.SourceType "
                "FROM Rec LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID LEFT JOIN Sources ON "
                "Sources.SourceID = Rec.SourceID LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                "WHERE Rec.RecID = ")
                + n(id),
            QStringLiteral("SELECT Cps.CpsID, CpsLname, CpsFname, CpsY FROM Cps JOIN CpsOnRec ON Cps.CpsID = "
                           "CpsOnRec.CpsID WHERE CpsOnRec.RecID = ")
                + n(id),
            QStringLiteral("SELECT Pfr.PfrID, PfrLname, PfrFname FROM Pfr JOIN PfrOnRec ON Pfr.PfrID = PfrOnRec.PfrID "
                           "WHERE PfrOnRec.RecID = ")
                + n(id) + QStringLiteral(" ORDER BY Pos, PfrLname"),
            QStringLiteral("SELECT CompOnRecPfr.CompOnRecID, PfrLname, PfrFname FROM CompOnRec JOIN CompOnRecPfr ON "
                           "CompOnRecPfr.CompOnRecID = CompOnRec.CompOnRecID JOIN Pfr ON Pfr.PfrID = "
                           "CompOnRecPfr.PfrID JOIN PfrOnRec ON PfrOnRec.PfrID = Pfr.PfrID AND PfrOnRec.RecID = "
                           "CompOnRec.RecID WHERE CompOnRec.RecID = ")
                + n(id),
            QStringLiteral("SELECT CompOnRec.Pos, CompOnRec.CompOnRecID, ExtraitName, Cps.CpsID, CpsLname, CpsFname, "
                           "CpsY, CatAcr, Compositions.CompID, CompTitle, CompNbr FROM Cps JOIN CompOnRec ON "
                           "Cps.CpsID = CompOnRec.CpsID JOIN Compositions ON Compositions.CompID = CompOnRec.CompID "
                           "WHERE CompOnRec.RecID = ")
                + n(id) + QStringLiteral(" ORDER BY CompOnRec.Pos"),
            QStringLiteral("SELECT Disc, TrackNbr, TrackName, TrackLen FROM Tracks WHERE RecID = ") + n(id)
                + QStringLiteral(" ORDER BY Disc, TrackNbr")};
    // ItemID points into a different table for each ItemType. The type is tested in the ON
    // clauses, so each relation keeps its row and only the columns of its own type are filled.
    case CustomRelations:
        return {QStringLiteral("SELECT UserDefTitle, LastState FROM UserDef WHERE UserDefID = ") + n(id),
                classSql(QStringLiteral("UserDef"), id),
                QStringLiteral("SELECT Relations.ItemID, ItemType, CpsFname, CpsLname, CpsY, PfrFname, PfrLname, "
                               "RecTitle FROM Relations LEFT JOIN Cps ON ItemType = 'Cps' AND CpsID = ItemID "
                               "LEFT JOIN Pfr ON ItemType = 'Pfr' AND PfrID = ItemID LEFT JOIN Rec ON "
                               "ItemType = 'Rec' AND RecID = ItemID WHERE UserDefID = ")
                    + n(id)};
    // The same relations seen from the composer's side. Left joins keep a custom item without a
    // category, and one in several sub-categories gives a row for each.
    case ComposerRelations:
        return {
            QStringLiteral("SELECT UserDefTitle, UserDefSubCatName, UserDefClassName FROM Relations JOIN UserDef ON "
                           "UserDef.UserDefID = Relations.UserDefID LEFT JOIN UserDefSubCatJoin j ON j.UserDefID = "
                           "UserDef.UserDefID LEFT JOIN UserDefSubCat s ON s.UserDefSubCatID = j.UserDefSubCatID "
                           "LEFT JOIN UserDefClass c ON c.UserDefClassID = s.UserDefClassID WHERE ItemType = 'Cps' "
                           "AND ItemID = ")
            + n(id)};
    }
    return {};
}

// Loads what the card shows and returns the sum of the sizes. The sum has no meaning of its own:
// it makes the result depend on each load, so that BM_Card can keep the compiler from dropping the
// work.
qsizetype openCard(vl::Connection &cn, Card c)
{
    const qint32 id = cardId(c);
    // The header and the categories, loaded alike for the four cases that open a whole card. The
    // panel switch leaves them out, and so does its raw list.
    const auto opened = [&](vl::CardKind kind) {
        const vl::CardHeader h = vl::LoadItemData(cn, id, kind);
        return h.labelUp.size() + vl::LoadClassificazione(cn, id, kind).size();
    };
    switch (c) {
    case ComposerRecordings:
        return opened(vl::CardKind::Cps) + vl::CpsRecInLv(cn, id).size();
    case PerformerRecordings:
        return opened(vl::CardKind::Pfr) + vl::PfrRecInLv(cn, id).size();
    case Recording:
        return opened(vl::CardKind::Rec) + vl::RecSpecsInLv(cn, id).rows.size() + vl::RecArtistsInLv(cn, id).size()
             + vl::RecContentsInLv(cn, id).size() + vl::RecTracksInLv(cn, id, false).size();
    case CustomRelations:
        return opened(vl::CardKind::UserDef) + vl::RelationRows(cn, id, vl::CardKind::UserDef).size();
    case ComposerRelations: // a panel switch on an open card
        return vl::RelationRows(cn, id, vl::CardKind::Cps).size();
    }
    return 0;
}

// The raw reads and the card's rows take turns in every iteration, so that the load of a shared machine
// weighs on both alike; the time reported is the card's.
void BM_Card(benchmark::State &state)
{
    const auto c = Card(state.range(0));
    vl::Connection &cn = catalogue();
    // Built before the loop, so that putting the SQL together does not count as raw reading time.
    const QStringList raw = rawStatements(c);
    double rawSeconds = 0;
    double cardSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const QString &sql : raw)
            vl::bench::readRawQuery(cn, sql);
        // Ends the raw stretch and starts the card's, so nothing falls between the two.
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(openCard(cn, c));
        const auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double card = std::chrono::duration<double>(t2 - t1).count();
        cardSeconds += card;
        state.SetIterationTime(card);
    }
    // The sum is divided by the number of iterations: 0.5 s over 100 iterations shows as 5 ms. The
    // ratio needs no such step, since both sums cover the same iterations: 0.6 s against 0.5 s
    // gives 1.2.
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_raw"] = cardSeconds / rawSeconds;
}

// A new Card value has to be listed here and handled in cardId(), rawStatements() and openCard(),
// which otherwise end in 0 or an empty list.
void cards(benchmark::internal::Benchmark *b)
{
    for (const Card c : {ComposerRecordings, PerformerRecordings, Recording, CustomRelations, ComposerRelations})
        b->Arg(c);
    b->Unit(benchmark::kMillisecond);
}

// Manual time makes the library report the values from SetIterationTime; its own clock would
// include the raw reads.
BENCHMARK(BM_Card)->Apply(cards)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
