// Builds the web site of a catalogue from the command line, as the web pages builder does:
//   vlmksite <catalogue> <folder> [--kinds cps,pfr,rec,cus] [--no-related] [--skip-no-image] [--skip-no-doc]
//            [--first-doc] [--workers N]
// The data folders are the ones vlgencat writes beside the catalogue.
#include "html/websitebuilder.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/files/programfolder.h"
#include "websiteenv.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

// Parses the command line into site options, opens the catalogue and lets the builder write the
// pages. It exits with 0 when the site was built, 1 when the builder or the database reports an
// error, and 2 when the two paths are not both given.
int main(int argc, char **argv)
{
    // Qt reads this variable while the application object is constructed, so it has to be set
    // before that. A value the user has set stays in force.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // applicationDirPath needs the application object, so this cannot move above it. A program in
    // /x/bench gets /x/bench/../bin.
    vl::ProgramFolder::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("catalogue"), QStringLiteral("catalogue file"));
    p.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("output folder of the site"));
    const QCommandLineOption kinds(QStringLiteral("kinds"), QStringLiteral("kinds to build"), QStringLiteral("LIST"),
                                   QStringLiteral("cps,pfr,rec,cus"));
    const QCommandLineOption noRelated(QStringLiteral("no-related"), QStringLiteral("no related recordings"));
    const QCommandLineOption skipImage(QStringLiteral("skip-no-image"), QStringLiteral("skip cards without a picture"));
    const QCommandLineOption skipDoc(QStringLiteral("skip-no-doc"), QStringLiteral("skip cards without a document"));
    const QCommandLineOption firstDoc(QStringLiteral("first-doc"), QStringLiteral("only the first document"));
    const QCommandLineOption workers(QStringLiteral("workers"), QStringLiteral("page writers"), QStringLiteral("N"),
                                     QStringLiteral("0"));
    p.addOptions({kinds, noRelated, skipImage, skipDoc, firstDoc, workers});
    p.addHelpOption();
    p.process(app);
    // showHelp prints the usage and ends the process, so the at(0) and at(1) below have their two
    // paths.
    if (p.positionalArguments().size() != 2)
        p.showHelp(2);

    // Names are lower-cased but not trimmed, and compared whole: "CPS,rec" selects cps and rec,
    // while an unknown name selects nothing.
    const QStringList k = p.value(kinds).toLower().split(QLatin1Char(','));
    vl::WebSiteOptions o;
    o.BuildCps = k.contains(QStringLiteral("cps"));
    o.BuildPfr = k.contains(QStringLiteral("pfr"));
    o.BuildRec = k.contains(QStringLiteral("rec"));
    o.BuildCus = k.contains(QStringLiteral("cus"));
    // Related recordings need the rec pages and at least one of cps and pfr: "cps,rec" turns them
    // on, "cps,pfr" or "rec,cus" leaves them off.
    o.BuildRecList = !p.isSet(noRelated) && o.BuildRec && (o.BuildCps || o.BuildPfr);
    o.SkipNoImage = p.isSet(skipImage);
    o.SkipNoDoc = p.isSet(skipDoc);
    o.OnlyFirstDoc = p.isSet(firstDoc);
    vl::WebSiteEnvironment env =
        vl::bench::generatedSiteEnvironment(p.positionalArguments().at(0), p.positionalArguments().at(1));
    // toInt returns 0 for text that is not a number, which equals the option's default.
    env.workers = p.value(workers).toInt();

    try {
        vl::Connection cn;
        cn.open(p.positionalArguments().at(0));
        vl::WebSiteBuilder b(cn, o, env);
        QElapsedTimer t;
        t.start();
        const vl::WebSiteOutcome outcome = b.run();
        if (outcome != vl::WebSiteOutcome::Done) {
            std::fprintf(stderr, "vlmksite: %s\n", qPrintable(b.message()));
            return 1;
        }
        // Megabytes are decimal, so 2500000 bytes print as 2.5 MB. The timer started after the
        // catalogue was opened, so opening is not in the seconds.
        std::printf("%d pages, %.1f MB in %.1f s (catalogue read in %.2f s)\n", b.pagesWritten(),
                    double(b.bytesWritten()) / 1e6, double(t.elapsed()) / 1000.0, b.snapshotSeconds());
    } catch (const vl::DbError &e) {
        std::fprintf(stderr, "vlmksite: %s\n", e.what());
        return 1;
    }
    return 0;
}
