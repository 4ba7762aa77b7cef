// The web site of the default generated catalogue (with pictures, documents and logos):
//   website_bench [catalogue made by vlgencat --attachments N]
// Without an argument a catalogue of the generator's default size is made first, with attachments for the
// first 200 cards of each kind. Prints the total and catalogue-read times, the microseconds of one page by
// kind (text only, one thread), files and bytes, and the ratio to writing the same files raw.
#include "attachmentfiles_generator.h"
#include "catalogue_generator.h"
#include "html/websitebuilder.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/files/programfolder.h"
#include "websiteenv.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>

namespace {

// Elapsed time as fractional seconds, taken from the nanosecond clock so that short steps keep
// their digits: 1,500,000,000 ns gives 1.5. The timer must have been started, and it goes on
// running.
double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. A platform the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vl::ProgramFolder::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    // Declared before the connection and the builders, so it is destroyed after them: the folder
    // with the generated catalogue, the site and the raw copy is removed last.
    QTemporaryDir dir;
    // A run of every benchmark may hand it the benchmark library's flags: they name no catalogue.
    QString catalogue;
    // mid(1) skips the program's own name. Of several arguments without a leading "--", the last
    // one wins.
    for (const QString &arg : app.arguments().mid(1))
        if (!arg.startsWith(QLatin1String("--")))
            catalogue = arg;
    vl::Connection cn;
    if (catalogue.isEmpty()) {
        catalogue = dir.path() + QStringLiteral("/bench.vlb");
        QElapsedTimer g;
        g.start();
        vl::bench::openGeneratedCatalogue(cn, catalogue, vl::bench::GeneratorCounts{});
        // The three folders are made before the attachments and logos are written into them.
        for (const char *f : {"Velloran_Images", "Velloran_Docs", "Velloran_Labels"})
            QDir().mkpath(dir.path() + QLatin1Char('/') + QLatin1String(f));
        vl::bench::writeAttachmentFiles(cn, dir.path() + QStringLiteral("/Velloran_Images"),
                                        dir.path() + QStringLiteral("/Velloran_Docs"), 200);
        vl::bench::writeLabelLogos(cn, dir.path() + QStringLiteral("/Velloran_Labels"));
        std::printf("catalogue generated in %.1f s\n", seconds(g));
    } else {
        try {
            cn.open(catalogue);
        } catch (const vl::DbError &e) {
            std::fprintf(stderr, "website_bench: %s\n", qPrintable(e.message()));
            return 1;
        }
    }
    vl::WebSiteOptions o;
    o.BuildCps = o.BuildPfr = o.BuildRec = o.BuildCus = o.BuildRecList = true;
    const QString site = dir.path() + QStringLiteral("/site");
    const vl::WebSiteEnvironment env = vl::bench::generatedSiteEnvironment(catalogue, site);

    vl::WebSiteBuilder b(cn, o, env);
    QElapsedTimer t;
    t.start();
    // Any outcome other than Done ends the run with code 1, since the later steps time and copy
    // the finished site.
    if (b.run() != vl::WebSiteOutcome::Done) {
        std::fprintf(stderr, "website_bench: %s\n", qPrintable(b.message()));
        return 1;
    }
    const double total = seconds(t);
    std::printf("threads %u\n", std::thread::hardware_concurrency());
    std::printf("site built in %.2f s (catalogue read %.2f s), %d pages\n", total, b.snapshotSeconds(),
                b.pagesWritten());

    // Page texts by kind, one thread.
    vl::WebSiteBuilder texts(cn, o, env);
    // A second builder makes the page texts, and its snapshot is loaded before any of the clocks
    // below starts.
    texts.loadSnapshot();
    {
        QElapsedTimer k;
        k.start();
        qint64 n = 0;
        for (const QString &kind :
             {QStringLiteral("Cps"), QStringLiteral("Pfr"), QStringLiteral("Rec"), QStringLiteral("Cus")})
            n += texts.MakeListPage(kind).size();
        // Nanoseconds to microseconds, then shared among the four kinds: 8,000,000 ns in all
        // prints 2000 us per page.
        std::printf("  list page: %10.0f us per page\n", double(k.nsecsElapsed()) / 1e3 / 4);
        Q_UNUSED(n);
    }
    // The rows point into the snapshot held by the texts builder, so they are good only while it
    // lives and keeps that snapshot.
    const struct
    {
        const char *kind;
        const QList<vl::WebListRow> *rows;
    } kinds[] = {{"Cps", &texts.snapshot().listCps},
                 {"Pfr", &texts.snapshot().listPfr},
                 {"Rec", &texts.snapshot().listRec},
                 {"Cus", &texts.snapshot().listCus}};
    for (const auto &k : kinds) {
        // At most 2000 cards of a kind are timed, which bounds the run on a large catalogue. A
        // kind without rows gives n = 0, and the print below then shows 0.0 instead of dividing by
        // it.
        const qsizetype n = std::min<qsizetype>(k.rows->size(), 2000);
        QElapsedTimer c;
        c.start();
        qint64 bytes = 0;
        for (qsizetype i = 0; i < n; ++i)
            bytes += texts.MakeCardPage(k.rows->at(i).id, QString::fromLatin1(k.kind)).size();
        std::printf("  %s page:  %10.1f us per page (%lld pages timed, %lld chars)\n", k.kind,
                    n ? double(c.nsecsElapsed()) / 1e3 / double(n) : 0.0, qint64(n), bytes);
    }

    // The same files written raw, with as many threads.
    QList<std::pair<QString, QByteArray>> files;
    qint64 bytes = 0;
    // All contents are read into memory before the raw clock starts, so the raw time covers
    // writing alone. A file that cannot be opened is left out of both the list and the byte count.
    for (QDirIterator it(site, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            files << std::pair{QDir(site).relativeFilePath(path), f.readAll()};
            bytes += files.last().second.size();
        }
    }
    const QString raw = dir.path() + QStringLiteral("/raw");
    QDir().mkpath(raw + QStringLiteral("/images"));
    QElapsedTimer r;
    r.start();
    // The shared counter hands each index to exactly one thread. With 3 files and 2 threads,
    // indexes 0 to 2 are written, and 3 and 4 end the two loops.
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++) {
            QFile f(raw + QLatin1Char('/') + files[i].first);
            if (f.open(QIODevice::WriteOnly))
                f.write(files[i].second);
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the main thread works too: 8 hardware threads start 7 here.
    // hardware_concurrency may return 0, which then starts none.
    for (unsigned i = 1; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        pool.emplace_back(work);
    work();
    // Joined before the clock is read, so the time includes the slowest thread.
    for (auto &th : pool)
        th.join();
    const double rawSeconds = seconds(r);
    std::printf("%lld files, %.1f MB; raw write %.2f s; build / raw %.1f\n", qint64(files.size()), double(bytes) / 1e6,
                rawSeconds, rawSeconds > 0 ? total / rawSeconds : 0.0);
    return 0;
}
