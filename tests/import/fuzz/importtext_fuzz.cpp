// Feeds arbitrary bytes through the text import wizard's loader as it runs it: the first line picks the
// delimiter (its first character; none, or a control character, for TAB) and the fields the file columns
// carry (one a character after it); the rest is the source file. Schema.ini is written as the wizard writes
// it. Every line that is not empty must come back as one record cut at every delimiter, nothing lost or moved.
#include "import/importfields.h"
#include "import/importsource.h"
#include "platform/files/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kWidth = 12;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype eol = input.indexOf('\n');
    const QString head = QString::fromUtf8(eol < 0 ? QByteArray() : input.left(eol));
    const QByteArray body = eol < 0 ? input : input.mid(eol + 1);

    QString delimiter = head.left(1);
    const bool tab =
        delimiter.isEmpty() || delimiter[0].unicode() < 0x20 || delimiter[0].isSurrogate() || delimiter == u"\"";
    if (tab)
        delimiter.clear();
    QList<int> tags;
    for (qsizetype i = 1; i < head.size() && tags.size() < 16; ++i)
        tags.append(head[i].unicode() % kWidth);
    if (tags.isEmpty())
        tags = {0, 1, 2, 3};

    const QString name = QStringLiteral("ImportFile.txt");
    const QString source = dir.filePath(QStringLiteral("source.txt"));
    const QString schema = dir.filePath(QStringLiteral("Schema.ini"));
    writeFile(source, body);
    writeFile(schema, vl::SchemaIniText(name, tab, delimiter, tags).toUtf8());

    const vl::ImportLoad load = vl::LoadTextSource(source, dir.filePath(name), schema, name, kWidth);
    if (!load.ok) {
        if (load.error.isEmpty() || load.cancelled)
            std::abort();
        if (!vl::TextFile::hasUtf16Bom(body) && body.contains('\0'))
            return 0; // refused as binary
        std::abort();
    }

    // Cut by hand: a regular expression matches nothing in text that holds a lone surrogate.
    QStringList lines;
    // The loader keeps the text as UTF-8, where a lone surrogate of a broken UTF-16 file has no place.
    // fromUtf8 drops a U+FEFF that starts the text, but only the file's own mark is not text.
    const QByteArray utf8 = vl::TextFile::decodeAny(body).toUtf8();
    QString text = QString::fromUtf8(utf8);
    if (utf8.startsWith("\xEF\xBB\xBF"))
        text.prepend(QChar(0xFEFF));
    QString line;
    for (const QChar c : text) {
        if (c != u'\r' && c != u'\n') {
            line += c;
        } else if (!line.isEmpty()) {
            lines.append(line);
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    if (load.table.width() != kWidth || load.table.size() != lines.size())
        std::abort();
    const QChar delim = tab ? QChar(u'\t') : delimiter[0];
    for (qsizetype r = 0; r < lines.size(); ++r) {
        const QStringList parts = lines[r].split(delim);
        QStringList expected(kWidth);
        for (qsizetype k = 0; k < tags.size() && k < parts.size(); ++k)
            expected[tags[k]] = parts[k];
        if (load.table.record(r) != expected)
            std::abort();
    }
    return 0;
}
