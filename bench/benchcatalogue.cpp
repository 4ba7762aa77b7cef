#include "benchcatalogue.h"

#include "catalogue_generator.h"
#include "core/catalogueschema.h"
#include "core/globals.h"
#include "core/startupdata.h"
#include "items/cmit.h"
#include "platform/connection.h"
#include "platform/programfolder.h"

#include <QTemporaryDir>

namespace vl::bench {

Connection &defaultCatalogue()
{
    static QTemporaryDir folder;
    static Connection cn;
    if (!cn.isOpen()) {
        const QString path = folder.path() + QStringLiteral("/bench.vlb");
        CatalogueSchema::createCatalogue(path, ProgramFolder::file(QStringLiteral("WKeys.dat")));
        cn.open(path);
        generateCatalogue(cn, {});
        LoadDefaultSupportIcons(cn);
        Cn = &cn;
        ConfigFile = folder.path() + QStringLiteral("/vrc.cfg");
    }
    return cn;
}

QString itemListSql(qint16 kind)
{
    QVariantList params;
    return CMIT::ListSql(kind, {}, params);
}

} // namespace vl::bench
