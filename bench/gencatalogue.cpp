// Writes a large catalogue for the benchmarks:
//   vlgencat <output.vlb> <WKeys.dat> [--composers N] [--performers N] [--recordings N] [--tracks N] [--works N]
//            [--media-folder DIR] [--attachments N]
// --media-folder: half of the media rows then point at small files written under DIR.
// --attachments gives the first N cards of each kind pictures and documents, written into Velloran_Images and
// Velloran_Docs beside the catalogue (the program folder's own data folders), and every label a logo in
// Velloran_Labels.
#include "attachmentfiles_generator.h"
#include "catalogue_generator.h"
#include "core/catalogueschema.h"
#include "platform/database/connection.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    // Pictures and documents need fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("catalogue"), QStringLiteral("new catalogue file to write"));
    p.addPositionalArgument(QStringLiteral("keys"), QStringLiteral("WKeys.dat"));
    vl::bench::GeneratorCounts c;
    const struct
    {
        const char *name;
        int *value;
    } options[] = {{"composers", &c.composers},
                   {"performers", &c.performers},
                   {"recordings", &c.recordings},
                   {"tracks", &c.tracks},
                   {"works", &c.works}};
    for (const auto &o : options)
        p.addOption(QCommandLineOption(QString::fromLatin1(o.name), QStringLiteral("count"), QStringLiteral("N")));
    const QCommandLineOption mediaFolder(QStringLiteral("media-folder"),
                                         QStringLiteral("folder for the files of half of the media rows"),
                                         QStringLiteral("DIR"));
    p.addOption(mediaFolder);
    const QCommandLineOption attachments(QStringLiteral("attachments"),
                                         QStringLiteral("pictures and documents for the first N cards of each kind"),
                                         QStringLiteral("N"));
    p.addOption(attachments);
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
        if (p.isSet(attachments)) {
            const QString home = QFileInfo(p.positionalArguments().at(0)).absolutePath();
            const QString images = home + QStringLiteral("/Velloran_Images");
            const QString docs = home + QStringLiteral("/Velloran_Docs");
            QDir().mkpath(images);
            const QString labels = home + QStringLiteral("/Velloran_Labels");
            QDir().mkpath(docs);
            QDir().mkpath(labels);
            vl::bench::writeAttachmentFiles(cn, images, docs, std::max(1, p.value(attachments).toInt()));
            vl::bench::writeLabelLogos(cn, labels);
        }
    } catch (const vl::DbError &e) {
        std::fprintf(stderr, "vlgencat: %s\n", e.what());
        return 1;
    }
    std::printf("catalogue written in %.1f s\n", double(t.elapsed()) / 1000.0);
    return 0;
}
