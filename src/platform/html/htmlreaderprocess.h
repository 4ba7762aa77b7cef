#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

namespace vl {

enum class HtmlReading;

// One run of the page reader, vlhtmlread in the program folder: the HTML parser in a process of its own, so
// that a page that makes it abort, crash or work without end costs that page and nothing else.
class HtmlReaderProcess
{
public:
    static QString programName() { return QStringLiteral("vlhtmlread"); }
    // Past this the reader is killed and the page is too large for it; the reader's own CPU limit is longer.
    static constexpr int kWallLimitMs = 5000;

    // Hands `utf8` to a new reader and waits for it. Read leaves the reader's output in `tree`, no larger than
    // htmltree::maxTreeBytes of the page; a raised `stop` kills the reader within a few milliseconds (Stopped),
    // however much it writes. A missing or unrunnable reader is logged by name and reads as NoReader; what the
    // reader writes on its standard error is logged once, cut short.
    static HtmlReading run(const QByteArray &utf8, const std::atomic_bool *stop, QByteArray &tree);
    // For a window, when a page read as NoReader: the reader by its path, and what to do.
    static QString cannotRunText();
};

} // namespace vl
