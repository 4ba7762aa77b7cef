// Writes a new empty catalogue: vlmkcat <catalogue path> <key-names file>
#include "core/catalogueschema.h"
#include "platform/database/dberror.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as an argument, so 3 means exactly two were given. Exit code 2
    // marks wrong usage, 1 a database error, 0 a catalogue written.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vlmkcat <catalogue> <WKeys.dat>\n");
        return 2;
    }
    try {
        vl::CatalogueSchema::createCatalogue(args.at(1), args.at(2));
    } catch (const vl::DbError &e) {
        std::fprintf(stderr, "vlmkcat: %s\n", e.what());
        return 1;
    }
    return 0;
}
