// Feeds arbitrary bytes as a catalogue file to the check and the import: a file is refused with a reason and
// nothing written, or imported whole (one work per row and the Catalogs row), never in part.
#include "core/catalogueschema.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

struct Catalogue
{
    QTemporaryDir dir;
    vl::Connection cn;
    qint32 composer = 0;
    Catalogue()
    {
        const QString path = dir.filePath(QStringLiteral("fuzz.vlb"));
        // The new catalogue takes its key names from the file the program ships.
        vl::CatalogueSchema::createCatalogue(path, QStringLiteral(VL_SOURCE_DIR "/data/WKeys.dat"));
        cn.open(path);
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Fuzz')"));
        composer = qint32(cn.lastInsertId());
    }
    qint64 rows()
    {
        return cn
            .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Compositions) + (SELECT COUNT(*) FROM "
                                   "Catalogs)"))
            .toLongLong();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Catalogue c;
    const QString path = c.dir.filePath(QStringLiteral("in.vlcg"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.close();
    vl::PersistedRecordset rs;
    try {
        rs = vl::CatalogFile::Open(path);
    } catch (const vl::RecordsetError &e) {
        if (e.message().isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (!vl::CatalogFile::Check(rs, QStringLiteral("in.vlcg")).isEmpty())
        return 0;
    const qint64 before = c.rows();
    vl::Transaction outer(c.cn); // rolled back: every input starts from the same catalogue
    try {
        const int added =
            vl::CatalogImport::Import(c.cn, c.composer, QStringLiteral("Fuzz"), QStringLiteral("in.vlcg"), rs);
        if (added != rs.recordCount() || c.rows() != before + added + 1)
            std::abort();
    } catch (const std::exception &) {
        if (c.rows() != before)
            std::abort(); // a failed import leaves nothing behind
    }
    return 0;
}
