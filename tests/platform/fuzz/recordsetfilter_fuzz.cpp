// Feeds arbitrary text to the filter parser and evaluates what it accepts over a few rows.
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once and kept for the whole run, so each input replaces the filter of the one before.
    // The rows hold a missing value, a null string and a text with % and *, so comparisons meet
    // these too.
    static vl::PersistedRecordset rs = [] {
        vl::PersistedRecordset r;
        r.appendField(QStringLiteral("ID"), vl::FieldType::Integer, 4, false);
        r.appendField(QStringLiteral("CpsLname"), vl::FieldType::VarWChar, 50);
        r.appendField(QStringLiteral("Work Title"), vl::FieldType::VarWChar, 250);
        r.addRow({1, QStringLiteral("Bach"), QStringLiteral("Mass in B minor")});
        r.addRow({2, QStringLiteral("Dvořák"), QVariant()});
        r.addRow({3, QString(), QStringLiteral("50% off*")});
        return r;
    }();
    // RecordsetError is the proper refusal of a bad filter; an exception of another type is not
    // caught and ends the run.
    try {
        rs.setFilter(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)rs.getRows();
    } catch (const vl::RecordsetError &) {
    }
    return 0;
}
