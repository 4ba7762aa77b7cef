// libFuzzer target for the RTF reader: any input must read without a crash or a hang, and what the writer
// makes of the result must read back unchanged and undamaged.
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtfreader_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    vl::RtfReader::read(input, doc);

    const QByteArray written = vl::RtfWriter::write(doc);
    QTextDocument back;
    const vl::RtfReadResult r = vl::RtfReader::read(written, back);
    if (r.damaged || back.toPlainText() != doc.toPlainText() || vl::RtfWriter::write(back) != written)
        std::abort();

    QTextDocument target;
    target.setPlainText(QStringLiteral("before after"));
    QTextCursor cursor(&target);
    cursor.setPosition(6);
    vl::RtfReader::insert(input, cursor);
    return 0;
}
