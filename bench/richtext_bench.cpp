// Reading and writing a 1 MB rich-text document as RTF, against Qt's own HTML round trip of the same
// document; reading 10,000 and 50,000 list paragraphs; laying out one unbroken line of up to 10 MB, alone and
// in a shown text box; a paragraph of words edited whole in a shown text box, by its length.
// Run by hand: build/bench/richtext_bench
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "wordsparagraph.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

namespace {

// About 1 MB of text in paragraphs of mixed formatting, as a long description or notes file might be.
const QTextDocument &largeDocument()
{
    static QTextDocument *doc = [] {
        auto *d = new QTextDocument;
        QTextCursor c(d);
        const QStringList words{
            QStringLiteral("Symphony"),      QStringLiteral("Dvořák"),      QStringLiteral("allegro"),
            QStringLiteral("ma non troppo"), QStringLiteral("Saint-Saëns"), QStringLiteral("€"),
            QStringLiteral("recording"),     QStringLiteral("1963"),        QStringLiteral("{live}"),
            QStringLiteral("Чайковский"),    QStringLiteral("orchestra"),   QStringLiteral("soloist")};
        const QStringList fonts{QStringLiteral("Verdana"), QStringLiteral("Tahoma"), QStringLiteral("Times New Roman")};
        const QList<QColor> colours{QColor(), Qt::red, QColor(0, 0, 192)};
        int n = 0;
        while (d->characterCount() < 1'000'000) {
            QTextBlockFormat b;
            b.setAlignment(n % 7 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
            if (n > 0)
                c.insertBlock(b);
            for (int w = 0; w < 30; ++w, ++n) {
                QTextCharFormat f;
                f.setFontFamilies({fonts.at(n % fonts.size())});
                f.setFontPointSize(8 + n % 4);
                f.setFontWeight(n % 5 == 0 ? QFont::Bold : QFont::Normal);
                f.setFontItalic(n % 11 == 0);
                if (colours.at(n % 3).isValid())
                    f.setForeground(colours.at(n % 3));
                c.insertText(words.at(n % words.size()) + QLatin1Char(' '), f);
            }
        }
        return d;
    }();
    return *doc;
}

void rtfRoundTrip()
{
    QTextDocument back;
    vl::RtfReader::read(vl::RtfWriter::write(largeDocument()), back);
    benchmark::DoNotOptimize(back.characterCount());
}

void htmlRoundTrip()
{
    QTextDocument back;
    back.setHtml(largeDocument().toHtml());
    benchmark::DoNotOptimize(back.characterCount());
}

void BM_RtfWrite(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vl::RtfWriter::write(largeDocument()).size());
}

void BM_RtfRead(benchmark::State &state)
{
    const QByteArray rtf = vl::RtfWriter::write(largeDocument());
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    for (auto _ : state) {
        QTextDocument back;
        vl::RtfReader::read(rtf, back);
    }
}

void BM_RtfRoundTrip(benchmark::State &state)
{
    for (auto _ : state)
        rtfRoundTrip();
}

void BM_HtmlRoundTrip(benchmark::State &state)
{
    for (auto _ : state)
        htmlRoundTrip();
}

// Paragraphs as word processors write list items: the old numbering group with its shown marker (\pntext), or
// the newer list table's marker (\listtext), bulleted or numbered, against the same paragraphs without a list.
QByteArray paragraphsRtf(int count, int kind)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\n";
    if (kind == 4)
        rtf += "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext"
               "\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
               "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        if (kind == 1)
            rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                   "\\fi-360\\li720 ";
        else if (kind == 2)
            rtf += "{\\listtext\\f1\\'b7\\tab}\\ls1\\fi-360\\li720 ";
        else if (kind == 3)
            rtf += "{\\pntext\\f0 " + number
                 + ".\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 ";
        else if (kind == 4)
            rtf += "{\\listtext\\f0 " + number + ".\\tab}\\ls1\\ilvl0\\fi-360\\li720 ";
        rtf += "Item number " + QByteArray::number(i) + " of the list\\par\n";
    }
    return rtf + "}";
}

// Arguments: paragraphs, kind (0 plain, 1 \pntext bullets, 2 \listtext bullets, 3 \pntext numbers, 4 \listtext
// numbers).
void BM_RtfReadParagraphs(benchmark::State &state)
{
    const QByteArray rtf = paragraphsRtf(int(state.range(0)), int(state.range(1)));
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    for (auto _ : state) {
        QTextDocument back;
        vl::RtfReader::read(rtf, back);
        benchmark::DoNotOptimize(back.blockCount());
    }
}

// One unbroken line of the given size in KB read into a document 600 px wide and laid out whole, as a view
// shows it; fitted 0 lays it out at word boundaries, as views did before the wrap mode was fitted.
void BM_LongLineLayout(benchmark::State &state)
{
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(int(state.range(0)) * 1024, 'x') + "}";
    for (auto _ : state) {
        QTextDocument doc;
        doc.setTextWidth(600);
        vl::RichText::load(rtf, doc);
        if (state.range(1) == 0) {
            QTextOption option = doc.defaultTextOption();
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            doc.setDefaultTextOption(option);
        }
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
}

// One unbroken line of the given size in KB read into a shown text box, as a view that only shows a document
// shows it (in parts; the document editor too, read-only, for a line over its limit): the
// time to its first screen, the longest the box kept its events waiting while it laid out the rest, and the
// time until the whole was laid out.
void BM_LongLineShown(benchmark::State &state)
{
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(int(state.range(0)) * 1024, 'x') + "}";
    for (auto _ : state) {
        QTextEdit view;
        view.resize(800, 600);
        view.show();
        QElapsedTimer clock;
        clock.start();
        vl::RichText::load(rtf, *view.document());
        view.viewport()->grab();
        const double first = double(clock.nsecsElapsed()) / 1e6;
        qint64 grown = clock.nsecsElapsed();
        QObject::connect(view.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                         [&] { grown = clock.nsecsElapsed(); });
        qint64 longest = 0;
        // The layout goes on from a timer; it is taken as done when the size has not grown for half a second.
        while (clock.nsecsElapsed() - grown < 500'000'000) {
            const qint64 before = clock.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            longest = std::max(longest, clock.nsecsElapsed() - before);
        }
        state.counters["first_screen_ms"] = first;
        state.counters["longest_wait_ms"] = double(longest) / 1e6;
        state.counters["laid_out_ms"] = double(grown) / 1e6;
    }
}

// An unbroken line of the given size in KB loaded whole, as the document editor loads a paragraph up to its
// limit, shown and laid out, then edited in its middle as a person does: the time a typed character and a typed
// paragraph break take.
void BM_LongLineEdited(benchmark::State &state)
{
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(int(state.range(0)) * 1024, 'x') + "}";
    for (auto _ : state) {
        QTextEdit view;
        view.resize(800, 600);
        view.show();
        vl::RichText::load(rtf, *view.document(), std::numeric_limits<qsizetype>::max());
        view.viewport()->grab();
        QTextCursor c(view.document());
        c.setPosition(view.document()->characterCount() / 2);
        QElapsedTimer clock;
        clock.start();
        c.insertText(QStringLiteral("y"));
        const double typed = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        c.insertBlock();
        const double broken = double(clock.nsecsElapsed()) / 1e6;
        state.counters["typed_ms"] = typed;
        state.counters["break_ms"] = broken;
    }
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One paragraph of words of the given number of thousand characters, whole, in a shown text box of 900 x 700:
// the time to its first screen, and what a character typed in its middle takes until the box is painted again
// (the median of nine keys). The longest paragraph the document editor edits whole is chosen from these.
void BM_WholeParagraphKey(benchmark::State &state)
{
    const qsizetype length = qsizetype(state.range(0)) * 1000;
    const QString text = vl::bench::wordsParagraph(length);
    for (auto _ : state) {
        QTextEdit view;
        view.resize(900, 700);
        view.show();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        QTextCursor(view.document()).insertText(text);
        view.viewport()->grab();
        const double shown = double(clock.nsecsElapsed()) / 1e6;
        state.counters["shown_cpu_ms"] = threadCpuMs() - cpuStart;
        QTextCursor middle(view.document());
        middle.setPosition(int(length / 2));
        view.setTextCursor(middle);
        view.ensureCursorVisible();
        view.viewport()->grab();
        std::vector<double> keys, cpu;
        for (int k = 0; k < 9; ++k) {
            clock.restart();
            const double cpuBefore = threadCpuMs();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(&view, &press);
            QCoreApplication::sendEvent(&view, &release);
            view.viewport()->repaint();
            keys.push_back(double(clock.nsecsElapsed()) / 1e6);
            cpu.push_back(threadCpuMs() - cpuBefore);
        }
        std::sort(keys.begin(), keys.end());
        std::sort(cpu.begin(), cpu.end());
        // The processor time of this thread alone: what the key costs however busy the machine is.
        state.counters["key_cpu_ms"] = cpu[cpu.size() / 2];
        state.counters["shown_ms"] = shown;
        state.counters["key_ms"] = keys[keys.size() / 2];
    }
}

BENCHMARK(BM_WholeParagraphKey)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LongLineShown)->Arg(2048)->Arg(10240)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongLineEdited)->Arg(100)->Arg(146)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongLineLayout)
    ->Args({256, 0})
    ->Args({512, 0})
    ->Args({256, 1})
    ->Args({2048, 1})
    ->Args({10240, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RtfReadParagraphs)
    ->ArgsProduct({{10'000, 50'000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlRoundTrip)->Unit(benchmark::kMillisecond);

qint64 bestOf(int runs, void (*work)())
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    largeDocument(); // built once, outside every measurement
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ratio = static_cast<double>(bestOf(5, rtfRoundTrip)) / static_cast<double>(bestOf(5, htmlRoundTrip));
    std::printf("RTF round trip / Qt HTML round trip of the same %d-character document: %.2f\n",
                largeDocument().characterCount(), ratio);
    return 0;
}
