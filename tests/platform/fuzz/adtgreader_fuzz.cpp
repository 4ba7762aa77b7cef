// Feeds arbitrary bytes to the recordset file reader; whatever it accepts must save and read back.
#include "platform/recordsets/adtgreader.h"
#include "platform/recordsets/adtgwriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString reason;
    const auto table = vl::AdtgReader::read(bytes, &reason);
    if (!table) {
        if (reason.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const auto again = vl::AdtgWriter::write(table->fields, table->rows, &reason);
    if (again && !vl::AdtgReader::read(*again, &reason))
        std::abort(); // what we write we must read
    return 0;
}
