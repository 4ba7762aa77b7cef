// Showing the next picture and the next document of a card, as the card does it, a long paragraph pasted
// into the document editor, and a drag's moves over a paragraph at the editor's limit:
//   vlbench_attachments [--benchmark_filter=...]
// The picture is a stored 12-megapixel bitmap (4000 x 3000), read by content and turned into the side
// panel's pixmap; the document a 100 KB RTF file read into the documents panel's text.
#include "attachmentfiles_generator.h"
#include "widgetbenchmain.h"
#include "wordsparagraph.h"
#include "attachments/imagestore.h"
#include "attachments/ui/frmrtb.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QDropEvent>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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

// A drag from another program of "AB", a paragraph break and "CDEFGHIJKL" (as plain text, or as HTML) passing
// over a paragraph of words at the editor's limit in the document editor: each move is answered at its point,
// the count of the paragraphs the drop would make there. The time of one move, Qt's own handling of it
// included (the median of 41 moves between two points of the paragraph's first line).
void BM_EditorDragMove(benchmark::State &state)
{
    const QString text = vl::bench::wordsParagraph(vl::frmRTB::ParagraphLimit);
    QMimeData data;
    data.setText(QStringLiteral("AB\nCDEFGHIJKL"));
    if (state.range(0) == 1)
        data.setHtml(QStringLiteral("<p>AB</p><p>CDEFGHIJKL</p>"));
    vl::frmRTB editor(nullptr, vl::RtbArgs{{}, {}, 0, false, QStringLiteral("Doc")});
    editor.resize(900, 700);
    editor.show();
    QTextEdit *box = editor.RTB();
    box->insertPlainText(QStringLiteral("A note\n") + text);
    box->moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    QWidget *area = box->viewport();
    const QPoint first = box->cursorRect(QTextCursor(box->document()->findBlockByNumber(1))).center();
    for (auto _ : state) {
        QDragEnterEvent enter(first, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(area, &enter);
        std::vector<double> moves;
        bool answered = true;
        for (int i = 0; i < 41; ++i) {
            const QPoint at = first + QPoint(i % 2 == 0 ? 2 : 300, 0);
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QElapsedTimer clock;
            clock.start();
            QApplication::sendEvent(area, &move);
            moves.push_back(double(clock.nsecsElapsed()) / 1e6);
            answered = answered && move.isAccepted() == (i % 2 == 1);
        }
        QDragLeaveEvent leave;
        QApplication::sendEvent(area, &leave);
        std::nth_element(moves.begin(), moves.begin() + 20, moves.end());
        state.counters["move_ms"] = moves[20];
        // 1 when the move near the paragraph's start was refused and the one further in taken each time.
        state.counters["answered"] = answered ? 1 : 0;
    }
}
BENCHMARK(BM_EditorDragMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return vl::bench::runWidgetBenchmarks(argc, argv);
}
