// Writes a large catalogue for the benchmarks:
//   vlgencat <output.vlb> <WKeys.dat> [--composers N] [--performers N] [--recordings N] [--tracks N] [--works N]
//            [--media-folder DIR]   half of the media rows then point at small files written under DIR
#include "catalogue_generator.h"
#include "core/catalogueschema.h"
#include "platform/connection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("catalogue"), QStringLiteral("new catalogue file to write"));
    p.addPositionalArgument(QStringLiteral("keys"), QStringLiteral("WKeys.dat"));
    vl::bench::GeneratorCounts c;
    const struct
    {
        const char *name;
        int *value;
    } options[] = {{"composers", &c.composers}, {"performers", &c.performers}, {"recordings", &c.recordings},
                   {"tracks", &c.tracks}, {"works", &c.works}};
    for (const auto &o : options)
        p.addOption(QCommandLineOption(QString::fromLatin1(o.name), QStringLiteral("count"), QStringLiteral("N")));
    const QCommandLineOption mediaFolder(QStringLiteral("media-folder"),
                                         QStringLiteral("folder for the files of half of the media rows"),
                                         QStringLiteral("DIR"));
    p.addOption(mediaFolder);
    p.addHelpOption();
    p.process(app);
    if (p.positionalArguments().size() != 2)
        p.showHelp(2);
    for (const auto &o : options)
        if (p.isSet(QString::fromLatin1(o.name)))
            *o.value = std::max(1, p.value(QString::fromLatin1(o.name)).toInt());
    if (p.isSet(mediaFolder))
        c.mediaFolder = QDir(p.value(mediaFolder)).absolutePath();

    QElapsedTimer t;
    t.start();
    try {
        vl::CatalogueSchema::createCatalogue(p.positionalArguments().at(0), p.positionalArguments().at(1));
        vl::Connection cn;
        cn.open(p.positionalArguments().at(0));
        vl::bench::generateCatalogue(cn, c);
    } catch (const vl::DbError &e) {
        std::fprintf(stderr, "vlgencat: %s\n", e.what());
        return 1;
    }
    std::printf("catalogue written in %.1f s\n", double(t.elapsed()) / 1000.0);
    return 0;
}
