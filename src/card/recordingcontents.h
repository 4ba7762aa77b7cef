#pragma once

#include "core/listrow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// The recording contents panel's four lists, as rows.

// The fifteen caption/value rows of the specifications list and the recording's LabelID. A recording that
// is not there gives `found` false and no rows.
struct RecSpecs
{
    bool found = false;
    qint32 labelId = 0;
    QList<ItemListRow> rows;
};
RecSpecs RecSpecsInLv(Connection &cn, qint32 recId);

// Composers ("c", tag "id#Cps") then performers ("p", tag "id#Pfr", by position and last name).
QList<ItemListRow> RecArtistsInLv(Connection &cn, qint32 recId);
// True when the artists hold at least one composer and one performer.
bool CountArtists(const QList<ItemListRow> &artists);

// One row per work on the recording, by position: position (id and tag the CompOnRecID), composer (cell
// tag CpsID), work text (cell tag CompID), performers of the work on this recording. Acronyms and
// performers of all works come from one grouped query each.
QList<ItemListRow> RecContentsInLv(Connection &cn, qint32 recId);
// The performers of one work on the recording, "Last, First / Last, First" in the recording's order.
QString CompOnRecPfrNames(Connection &cn, qint32 compOnRecId, qint32 recId);
// Joins the names (each already "Last, First"): each followed by three blanks, trimmed, every run of three
// blanks then " / ", left to right.
QString CompOnRecPfrLine(const QStringList &names);
// Title, three blanks, the catalogue part ("acronym number", trimmed; empty without a number), one blank and
// " (excerpt)" when there is an excerpt.
QString RecWorkText(const QString &title, const QString &compNbr, const QString &catAcr, const QString &extrait);

// The tracks by disc and number: a heading row ("DISC n" bold blue in the second cell) before each disc's
// first track, then the track rows (number, name, length; tag the disc; icon "Track" when asked).
QList<ItemListRow> RecTracksInLv(Connection &cn, qint32 recId, bool withIcons);

// The logo's place in the 1800 x 1800 twips square (twips).
struct LogoRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
LogoRect FitLabelLogo(double widthTwips, double heightTwips);
// The logo file of a label: the decimal LabelID in the labels folder; empty for an id of 0 or less.
QString LabelLogoFile(const QString &labelsFolder, qint32 labelId);

} // namespace vl
