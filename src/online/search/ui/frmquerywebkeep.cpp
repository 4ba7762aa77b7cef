/*
 * Carries what the user ticked in the preview lists over to the import lists, links those rows to
 * the catalogue and hands them to the import. A row's numeric tag holds the id it is linked to,
 * and blue text marks a catalogue link. For a composer the tag can instead be a reference-list
 * number, which the "VRC" mark in column 1 tells apart. Keeping copies the text first and matches
 * afterwards, since matching looks up the text that now stands in the import list. The import
 * reads texts, tags and marks together, then writes the resulting ids back into the same rows.
 */
#include "online/search/ui/frmqueryweb.h"

#include "core/globals.h"
#include "core/launchers.h"
#include "core/referencelist.h"
#include "core/ui/listviewhelpers.h"
#include "online/search/importmatching.h"
#include "online/search/webimport.h"
#include "online/search/searchrules.h"
#include "online/search/ui/frmquerywebrows.h"
#include "online/search/ui/querywebsearch.h"

#include <QLabel>
#include <QTreeWidget>

namespace vl {

using namespace querywebrows;

// ---- keeping and matching ----

void frmQueryWeb::cmdCapitalize_Click(int index)
{
    // The index is the 1-based number of the data tab shown when the button was clicked; a number
    // outside 1 to 3 does nothing.
    switch (index) {
    case 1:
        KeepSpecs();
        break;
    case 2:
        KeepArtists();
        break;
    case 3:
        KeepTracks();
        break;
    default:
        break;
    }
}

void frmQueryWeb::KeepSpecs()
{
    // Both lists hold the same field at the same row, so one index serves both; the loop ends with
    // the shorter list. Unticked rows leave the import value as it was.
    for (int r = 0; r < m_lvDataPrev->topLevelItemCount() && r < m_lvData->topLevelItemCount(); ++r)
        if (checked(m_lvDataPrev->topLevelItem(r)))
            m_lvData->topLevelItem(r)->setText(1, m_lvDataPrev->topLevelItem(r)->text(1));
    // The Row constants count from 1 and tree items from 0, hence the - 1 here and below. The
    // cover follows the tick of the image row, and a null cover empties the picture so that the
    // previous recording's does not stay.
    if (checked(m_lvDataPrev->topLevelItem(RowImage - 1))) {
        m_coverLarge = m_cover;
        if (m_cover.isNull())
            m_imgCoverLarge->clear();
        else
            m_imgCoverLarge->setPixmap(QPixmap::fromImage(m_cover));
        m_imgCoverLarge->setToolTip(m_coverTip);
    }
    // Matching runs even if neither row was ticked; it then looks up the text already there.
    MatchLabel();
    MatchSupport();
}

void frmQueryWeb::MatchLabel()
{
    QTreeWidgetItem *row = m_lvData->topLevelItem(RowLabel - 1);
    const qint32 id = Cn ? FindLabelId(*Cn, row->text(1)) : 0;
    // The tag is written without a match too: 0 replaces the id of an earlier label, which would
    // otherwise go to the import beside the new text.
    setNumericTag(row, id);
    if (id > 0)
        row->setForeground(1, kBlue);
}

void frmQueryWeb::MatchSupport()
{
    QTreeWidgetItem *row = m_lvData->topLevelItem(RowSupport - 1);
    const qint32 id = Cn ? FindSupportId(*Cn, row->text(1)) : 0;
    setNumericTag(row, id);
    if (id > 0)
        row->setForeground(1, kBlue);
}

// Compares both name parts exactly, case included. The role takes no part, so a name listed as a
// composer also counts as listed when it comes up as a performer.
bool frmQueryWeb::IsArtistListed(const QString &last, const QString &first) const
{
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        if (it->text(0) == last && it->text(1) == first)
            return true;
    }
    return false;
}

void frmQueryWeb::KeepArtists()
{
    for (int i = 0; i < m_lvArtistPrev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *prev = m_lvArtistPrev->topLevelItem(i);
        // The check runs against the growing import list, so it also catches repeats within the
        // preview: of two ticked rows with the same name, only the first is added.
        if (!checked(prev) || IsArtistListed(prev->text(0), prev->text(1)))
            continue;
        auto *it = addRow(m_lvArtist, {prev->text(0), prev->text(1)}, false);
        setRole(it, roleOf(prev));
    }
    // Goes over the whole import list, so rows kept earlier are looked up again as well.
    MatchArtists();
}

void frmQueryWeb::MatchArtists()
{
    if (!Cn)
        return;
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        const QString role = roleOf(it);
        const QString last = it->text(0);
        const QString first = it->text(1);
        if (role == QLatin1String("c")) {
            // The catalogue is asked first and the reference list only when it returns 0. With
            // neither, the row keeps the tag and colour it had.
            if (const qint32 id = FindComposerId(*Cn, last, first)) {
                setRowColour(it, kBlue);
                setNumericTag(it, id);
                // A catalogue match replaces an earlier reference-list one.
                it->setData(1, LvCellTagRole, QVariant());
            } else if (const qint32 ref = m_search->refList().find(last, first)) {
                setRowColour(it, kDarkRed);
                setNumericTag(it, ref);
                // Without this mark the import would take the reference-list number for a
                // catalogue id.
                it->setData(1, LvCellTagRole, QStringLiteral("VRC"));
            }
        } else if (role == QLatin1String("p")) {
            // Performers are looked up in the catalogue only; there is no reference-list step for
            // them.
            if (const qint32 id = FindPerformerId(*Cn, last, first)) {
                setRowColour(it, kBlue);
                setNumericTag(it, id);
            }
        }
    }
}

void frmQueryWeb::KeepTracks()
{
    // An empty preview must not wipe tracks kept before, so this test comes ahead of clear().
    if (m_lvTracksPrev->topLevelItemCount() == 0)
        return;
    // Tracks are replaced as a whole, whatever their ticks, unlike artists, which are added to the
    // list.
    m_lvTracks->clear();
    for (int i = 0; i < m_lvTracksPrev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *prev = m_lvTracksPrev->topLevelItem(i);
        auto *it = addRow(m_lvTracks, {prev->text(0), prev->text(1), prev->text(2)}, false);
        setNumericTag(it, numericTag(prev));
        it->setFont(1, prev->font(1));
    }
}

void frmQueryWeb::LvArtist_DblClick()
{
    QTreeWidgetItem *it = m_lvArtist->currentItem();
    if (!it)
        return;
    // Any role other than "c" opens the performer choice.
    const QString kind = roleOf(it) == QLatin1String("c") ? QStringLiteral("Cps") : QStringLiteral("Pfr");
    const ChooseItemResult chosen = OpenNewFormChooseItem(kind);
    if (chosen.Id <= 0)
        return;
    setNumericTag(it, chosen.Id);
    it->setText(0, chosen.RetValue1);
    it->setText(1, chosen.RetValue2);
    setRowColour(it, kBlue);
    // The tag now holds the chosen item's id, so a reference-list mark left from matching has to
    // go.
    it->setData(1, LvCellTagRole, QVariant());
}

void frmQueryWeb::LvData_DblClick()
{
    QTreeWidgetItem *it = m_lvData->currentItem();
    if (!it)
        return;
    // Plus 1 turns the item index into the 1-based Row constants; rows other than title, support
    // and label ignore the double click.
    const int row = m_lvData->indexOfTopLevelItem(it) + 1;
    if (row == RowTitle) {
        RenameImportTitle();
    } else if (row == RowSupport || row == RowLabel) {
        const ChooseItemResult chosen = OpenNewFormChooseItem(row == RowSupport ? QStringLiteral("Support") : QStringLiteral("Label"));
        if (chosen.Id > 0) {
            it->setText(1, chosen.RetValue1);
            it->setForeground(1, kBlue);
            setNumericTag(it, chosen.Id);
        }
    }
}

void frmQueryWeb::RenameImportTitle()
{
    const QString title = OpenNewFormInputBox(QStringLiteral("Recordings"), QStringLiteral("  Rename recording"),
                                              QStringLiteral("Recording title"), 250,
                                              m_lvData->topLevelItem(RowTitle - 1)->text(1), QStringLiteral("Recordings"),
                                              QStringLiteral("Change the title of the recording"), false);
    // An empty answer leaves the title as it is, so it cannot be blanked this way.
    if (!title.isEmpty())
        m_lvData->topLevelItem(RowTitle - 1)->setText(1, title);
}

// ---- import ----

void frmQueryWeb::cmdImport_Click()
{
    if (!Cn)
        return;
    WebImportData entered;
    // Takes a 1-based Row constant and reads the value column of the import list.
    auto value = [this](int row) { return m_lvData->topLevelItem(row - 1)->text(1); };
    entered.title = value(RowTitle);
    entered.support = value(RowSupport);
    entered.supportId = numericTag(m_lvData->topLevelItem(RowSupport - 1));
    entered.label = value(RowLabel);
    entered.labelId = numericTag(m_lvData->topLevelItem(RowLabel - 1));
    entered.prodNbr = value(RowProdNbr);
    entered.units = value(RowUnits);
    entered.price = value(RowPrice);
    entered.relDate = value(RowReleaseDate);
    entered.barcode = value(RowBarcode);
    entered.image = value(RowImage);
    entered.cover = m_coverLarge;
    // Artists are collected in row order, which the write-back after the import relies on to pair
    // ids with rows by index.
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        entered.artists << WebImportArtist{it->text(0), it->text(1), roleOf(it), numericTag(it),
                                           it->data(1, LvCellTagRole).toString() == QLatin1String("VRC")};
    }
    for (int i = 0; i < m_lvTracks->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvTracks->topLevelItem(i);
        entered.tracks << WebImportTrack{it->text(0), it->text(1), it->text(2), numericTag(it)};
    }

    const WebImportResult result = WebImportCommand(
        *Cn, WebImportPlaces{DataFolders.Images, ReferenceList::path(ReferenceList::Kind::Composers)}, entered);

    // Rows created by the import now name their catalogue rows, so a repeated import links them.
    setNumericTag(m_lvData->topLevelItem(RowSupport - 1), entered.supportId);
    setNumericTag(m_lvData->topLevelItem(RowLabel - 1), entered.labelId);
    for (int i = 0; i < m_lvArtist->topLevelItemCount() && i < entered.artists.size(); ++i) {
        QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        setNumericTag(it, entered.artists[i].id);
        // A row that no longer counts as coming from the reference list loses its mark, so that
        // its tag is read as a catalogue id next time. The others keep theirs.
        if (!entered.artists[i].fromReferenceList)
            it->setData(1, LvCellTagRole, QVariant());
    }
    // Comes last, after the ids have been written back to the rows.
    if (result.newSearch)
        cmdNewSearch_Click();
}

} // namespace vl
