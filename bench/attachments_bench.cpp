// Showing the next picture and the next document of a card, as the card does it:
//   vlbench_attachments [--benchmark_filter=...]
// The picture is a stored 12-megapixel bitmap (4000 x 3000), read by content and turned into the side
// panel's pixmap; the document a 100 KB RTF file read into the documents panel's text.
#include "attachmentfiles_generator.h"
#include "widgetbenchmain.h"
#include "attachments/imagestore.h"
#include "platform/richtext.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString storedPicture()
{
    static QString path;
    if (path.isEmpty()) {
        path = folder().path() + QStringLiteral("/1");
        vl::ImageStore::writeBitmap(vl::bench::samplePicture(4000, 3000, 7), path, nullptr);
    }
    return path;
}

QString storedDocument()
{
    static QString path;
    if (path.isEmpty()) {
        path = folder().path() + QStringLiteral("/2");
        QTextDocument doc;
        doc.setHtml(vl::bench::sampleDocumentHtml(100 * 1024, 3));
        vl::RichText::saveFile(path, doc);
    }
    return path;
}

void BM_NextPicture(benchmark::State &state)
{
    const QString path = storedPicture();
    for (auto _ : state) {
        const QImage picture = vl::ImageStore::readPicture(path, nullptr);
        QPixmap shown = QPixmap::fromImage(picture);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_NextPicture)->Unit(benchmark::kMillisecond);

// The read alone, without the pixmap for the screen.
void BM_ReadPicture(benchmark::State &state)
{
    const QString path = storedPicture();
    for (auto _ : state) {
        const QImage picture = vl::ImageStore::readPicture(path, nullptr);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_ReadPicture)->Unit(benchmark::kMillisecond);

void BM_NextDocument(benchmark::State &state)
{
    const QString path = storedDocument();
    for (auto _ : state) {
        QTextDocument doc;
        vl::RichText::loadFile(path, doc);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_NextDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
