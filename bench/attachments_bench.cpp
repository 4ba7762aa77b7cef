// Showing the next picture and the next document of a card, as the card does it, and a long paragraph pasted
// into the document editor:
//   vlbench_attachments [--benchmark_filter=...]
// The picture is a stored 12-megapixel bitmap (4000 x 3000), read by content and turned into the side
// panel's pixmap; the document a 100 KB RTF file read into the documents panel's text.
#include "attachmentfiles_generator.h"
#include "widgetbenchmain.h"
#include "wordsparagraph.h"
#include "attachments/imagestore.h"
#include "attachments/ui/frmrtb.h"
#include "platform/richtext.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>
#include <QTextEdit>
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

// One paragraph of words of the given number of thousand characters on the clipboard, pasted with Ctrl+V into
// the document editor showing a short text, then a character typed after it: the time each takes until the
// editor is painted again. A paragraph over the editor's limit is refused, with a message.
void BM_EditorLongPaste(benchmark::State &state)
{
    const qsizetype length = qsizetype(state.range(0)) * 1000;
    const QString text = vl::bench::wordsParagraph(length);
    for (auto _ : state) {
        vl::frmRTB editor(nullptr, vl::RtbArgs{{}, {}, 0, false, QStringLiteral("Doc")});
        editor.resize(900, 700);
        editor.show();
        QTextEdit *box = editor.RTB();
        box->setFocus();
        box->insertPlainText(QStringLiteral("Intro short"));
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        const auto press = [box](Qt::Key key, Qt::KeyboardModifiers mods, const QString &typed) {
            QKeyEvent down(QEvent::KeyPress, key, mods, typed);
            QKeyEvent up(QEvent::KeyRelease, key, mods, typed);
            QApplication::sendEvent(box, &down);
            QApplication::sendEvent(box, &up);
            box->viewport()->repaint();
        };
        QElapsedTimer clock;
        clock.start();
        press(Qt::Key_V, Qt::ControlModifier, QString());
        const double pasted = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        state.counters["paste_ms"] = pasted;
        state.counters["key_ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["pasted"] = box->document()->characterCount() > length ? 1 : 0;
        editor.hide();
    }
}
BENCHMARK(BM_EditorLongPaste)->Arg(2000)->Arg(140)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
