// Reading and writing a 1 MB rich-text document as RTF, against Qt's own HTML round trip of the same
// document; reading 10,000 and 50,000 list paragraphs; laying out one unbroken line of up to 10 MB, alone and
// in a shown text box.
// Run by hand: build/bench/richtext_bench
#include "platform/richtext.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <benchmark/benchmark.h>
#include <cstdio>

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

// One unbroken line of the given size in KB read into a shown text box, as the document editor shows it: the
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

// The same line shown in parts and laid out, then edited in its middle as a person does: the time a typed
// character and a typed paragraph break take, each with what the document does after it to keep its parts.
void BM_LongLineEdited(benchmark::State &state)
{
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(int(state.range(0)) * 1024, 'x') + "}";
    for (auto _ : state) {
        QTextEdit view;
        view.resize(800, 600);
        view.show();
        vl::RichText::load(rtf, *view.document());
        view.viewport()->grab();
        QTextCursor c(view.document()->findBlock(view.document()->characterCount() / 2));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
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

BENCHMARK(BM_LongLineShown)->Arg(2048)->Arg(10240)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongLineEdited)->Arg(10240)->Unit(benchmark::kMillisecond)->Iterations(1);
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
