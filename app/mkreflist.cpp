// Writes a reference-list file from its source table: vlmkreflist cps|pfr <source.tsv> <output>
#include "core/referencelist.h"
#include "platform/files/textfile.h"
#include "platform/recordsets/recordseterror.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The size is tested first, so at(1) is not reached when the argument is missing. The
    // program's name is counted, hence 4 for three arguments.
    if (args.size() != 4 || (args.at(1) != QLatin1String("cps") && args.at(1) != QLatin1String("pfr"))) {
        std::fprintf(stderr, "usage: vlmkreflist cps|pfr <source.tsv> <output>\n");
        return 2;
    }
    // The check above let only cps and pfr through, so whatever is not cps here is pfr.
    const auto kind =
        args.at(1) == QLatin1String("cps") ? vl::ReferenceList::Kind::Composers : vl::ReferenceList::Kind::Performers;
    const std::optional<QString> text = vl::TextFile::read(args.at(2));
    if (!text) {
        std::fprintf(stderr, "vlmkreflist: cannot read %s\n", qPrintable(args.at(2)));
        return 1;
    }
    // Parsing and saving share this guard: a RecordsetError from either ends with exit code 1.
    try {
        vl::ReferenceList::fromSource(kind, *text).save(args.at(3));
    } catch (const vl::RecordsetError &e) {
        std::fprintf(stderr, "vlmkreflist: %s: %s\n", qPrintable(args.at(2)), qPrintable(e.message()));
        return 1;
    }
    return 0;
}
