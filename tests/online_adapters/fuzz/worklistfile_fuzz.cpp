// Feeds arbitrary bytes to the work-list file reader in both forms (a ".txt" and a saved recordset): a file
// is read or refused with a reason, and what is read saves in the same form and reads back as saved.
#include "online/adapters/worklistfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

// What saving does to a value: cut to its field in a recordset, one line in a text.
QString saved(const QString &value, int size, vl::WorklistFile::Form form)
{
    if (form == vl::WorklistFile::Form::Recordset)
        return value.left(size);
    QString out = value;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return out;
}

void check(const QString &path, const QString &again, vl::WorklistFile::Form form)
{
    QString error;
    const auto rows = vl::WorklistFile::read(path, &error);
    if (!rows) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return;
    }
    if (vl::WorklistFile::save(again, *rows, form))
        std::abort();
    QList<vl::WorklistRow> expected;
    for (const vl::WorklistRow &r : *rows)
        expected.append({saved(r.Title, vl::WorklistFile::TitleSize, form),
                         saved(r.Year, vl::WorklistFile::YearSize, form),
                         saved(r.CatalogGenre, vl::WorklistFile::CatalogGenreSize, form),
                         saved(r.GlobalGenre, vl::WorklistFile::GlobalGenreSize, form)});
    if (vl::WorklistFile::read(again) != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = dir.filePath(QStringLiteral("in.txt"));
    const QString recordset = dir.filePath(QStringLiteral("in.amwl"));
    writeFile(text, bytes);
    writeFile(recordset, bytes);
    check(text, dir.filePath(QStringLiteral("again.txt")), vl::WorklistFile::Form::Text);
    check(recordset, dir.filePath(QStringLiteral("again.amwl")), vl::WorklistFile::Form::Recordset);
    return 0;
}
