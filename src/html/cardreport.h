#pragma once

#include "html/carddocuments.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>

class QAbstractItemModel;

namespace vl {

// What a card hands its report: the panel shown (Status), the header's texts, the side picture, and the
// panel's content.
struct CardReportInput
{
    QString Status; // "Docs", "RecContents", "Comp", "Rec", "Media", "Web", "Rel"
    QString title;
    QString subTitle;
    QString classLine;
    QImage picture; // null: the side panel shows none
    QString pictureTitle;
    QImage labelLogo; // recording contents only
    qint32 labelId = 0;
    QList<CardDocument> docs; // in the card's order
    qint16 currentDoc = 1;    // position of the document shown, from 1
    QString documentsFolder;
    std::array<const QAbstractItemModel *, 4> recLists{}; // LvRec(0) .. LvRec(3)
    const QAbstractItemModel *panelList = nullptr;        // LV1, LV3, LV5, LV6 or LV7 by Status
};

// The list subtitle of a list panel's report, "" for the other panels.
QString CardReportListSubTitle(const QString &status);

// Prints the panel as the card's report; false when nothing was written (cancelled, unknown panel, no
// work folder, another report in hand).
bool CardReport(const CardReportInput &in);

} // namespace vl
