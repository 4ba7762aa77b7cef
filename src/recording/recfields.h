#pragma once

#include <QString>
#include <optional>

namespace vl {

// The recording's own values as the first tab of the recording editor edits them (one per column of Rec).
struct RecFields
{
    QString RecTitle;
    QString RecSubTitle;
    QString ProdNbr;
    QString Notes;
    qint32 LabelID = 0;
    qint32 SourceID = 0;
    qint32 SupportID = 0;
    QString Rating;
    QString LocationCode;
    QString Barcode;
    std::optional<qint64> UnitsNbr = 1; // none: a damaged row holds NULL
    QString Spars;
    QString RelDate;
    QString Price;
    bool RefRec = false;
    QString AddDate;
    QString ModDate;
};

// A stored recording with the names of its label, support and source (empty when it has none).
struct StoredRec
{
    RecFields fields;
    QString labelName;
    QString supportType;
    QString sourceType;
};

} // namespace vl
