/*
 * Opens one catalogue per process and sets the program's globals Cn and ConfigFile to match it.
 * Both accessors share one static connection, so the first call decides the size and a later call
 * for the other gets the same catalogue.
 */
#include "benchcatalogue.h"

#include "catalogue_generator.h"
#include "core/globals.h"
#include "core/startupdata.h"
#include "items/cmit.h"
#include "platform/database/connection.h"

#include <QTemporaryDir>

namespace vl::bench {

namespace {

// One catalogue per run, whichever of the two asks first.
Connection &programCatalogue(bool sized)
{
    // Declared before the connection, so at exit the connection is destroyed before the folder is
    // removed.
    static QTemporaryDir folder;
    static Connection cn;
    if (!cn.isOpen()) {
        const QString path = folder.path() + QStringLiteral("/bench.vlb");
        if (sized)
            openSizedCatalogue(cn, path);
        else
            openGeneratedCatalogue(cn, path, {});
        LoadDefaultSupportIcons(cn);
        Cn = &cn;
        ConfigFile = folder.path() + QStringLiteral("/vrc.cfg");
    }
    return cn;
}

} // namespace

Connection &defaultCatalogue()
{
    return programCatalogue(false);
}

Connection &sizedCatalogue()
{
    return programCatalogue(true);
}

QString itemListSql(qint16 kind)
{
    QVariantList params;
    return CMIT::ListSql(kind, {}, params);
}

} // namespace vl::bench
