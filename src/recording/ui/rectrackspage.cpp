/*
 * Edits the tracks and the disc id of one disc at a time. loadTab reads all discs into m_rows and
 * m_discIds, and chooseDisc puts the chosen disc's share into the widgets. Edits stay in the list
 * until applyTab writes that disc; changes are found by comparing with m_snapshot and m_discIdTag.
 * m_localLoading silences the handlers while code fills widgets. The "+" button starts an add
 * mode, in which each Set appends another blank row, until a load, an Apply of tracks or a Cancel
 * ends it.
 */
#include "recording/ui/rectrackspage.h"

#include "core/globals.h"
#include "core/ui/listrows.h"
#include "core/ui/viewclicks.h"
#include "items/savefailure.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "platform/desktop/iinteractive.h"
#include "recording/ui/frmdiscid.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/frmtracktoworklist.h"
#include "recording/ui/reclayout.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>

namespace vl {

namespace {

// A row's marker: its TrackID when read from the catalogue, its number text once set, nothing when added
// and never set (such a row is not saved).
bool marked(const QTreeWidgetItem *item)
{
    // A missing value converts to an empty text, whereas any stored number, even 0, gives a text
    // that is not empty.
    return !item->data(0, LvTagRole).toString().isEmpty();
}

void setBoxColour(QLineEdit *box, bool window)
{
    QPalette pal = box->palette();
    // Both colours come from the application's default palette and not from the box, so switching
    // back and forth restores the normal look.
    pal.setColor(QPalette::Base, window ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
    box->setPalette(pal);
}

} // namespace

RecTracksPage::RecTracksPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 5, parent)
{
    m_disc = new QComboBox(this);
    m_disc->setObjectName(QStringLiteral("cboDisc"));
    placeTw(m_disc, 60, 120, 1500, 315);
    // Filling the combo raises this signal too; without the test chooseDisc would run in the
    // middle of FillDiscCombo.
    connect(m_disc, &QComboBox::currentIndexChanged, this, [this] {
        if (!this->editor().isLoading() && !m_localLoading)
            chooseDisc();
    });
    recImage(this, QStringLiteral("imgCmd5Tracks"), QStringLiteral("Track"), 1660, 120);
    captionTw(this, QStringLiteral("lblDiscId"), QStringLiteral("Disc ID:"), 3450, 120, 700);
    m_discId = new QLineEdit(this);
    m_discId->setObjectName(QStringLiteral("txtDiscId"));
    m_discId->setMaxLength(12);
    placeTw(m_discId, 4150, 120, 1600, 315);
    connect(m_discId, &QLineEdit::textChanged, this, [this] {
        if (!this->editor().isLoading() && !m_localLoading)
            emit edited();
    });
    m_discIdButton = recButton(this, QStringLiteral("cmdDiscId"), QStringLiteral("Disc ID"),
                               QStringLiteral("Add the Disc ID"), 5850, 110, 1400);
    // recButton hands out disabled buttons, and this one does not depend on a selection.
    m_discIdButton->setEnabled(true);
    connect(m_discIdButton, &QPushButton::clicked, this, [this] { AskDiscId(); });

    m_list = recListView(this, QStringLiteral("LvTracks"), 3, true);
    m_list->setHeaderHidden(true);
    m_list->header()->setStretchLastSection(false);
    placeTw(m_list, 60, 540, 7200, 2600);
    // The columns take 450 + 5650 + 800 = 6900 of the 7200 twips. They keep these widths because
    // stretching the last section was switched off above.
    m_list->setColumnWidth(0, twipsToPx(450));
    m_list->setColumnWidth(1, twipsToPx(7200 - 1550));
    m_list->setColumnWidth(2, twipsToPx(800));
    // A click on the row that is already current raises no currentItemChanged, so this connection
    // refills the boxes in that case. The next one covers moves made by keyboard or code.
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { selectRow(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        if (!this->editor().isLoading() && !m_localLoading)
            selectRow();
    });
    RightDoubleClickIsAPress(*m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_list->topLevelItemCount() > 0)
            AssignTracksAsWorks();
    });

    m_track[0] = new QLineEdit(this);
    m_track[0]->setObjectName(QStringLiteral("txtTrack(0)"));
    m_track[0]->setReadOnly(true);
    m_track[0]->setAlignment(Qt::AlignRight);
    placeTw(m_track[0], 60, 3240, 450, 315);
    m_track[1] = new QLineEdit(this);
    m_track[1]->setObjectName(QStringLiteral("txtTrack(1)"));
    m_track[1]->setMaxLength(250);
    placeTw(m_track[1], 560, 3240, 4850, 315);
    m_length = new QLineEdit(this);
    m_length->setObjectName(QStringLiteral("meb"));
    // Two digits, a dot and two digits, with "_" for a place not filled, so an empty box displays
    // "__.__". The class reads displayText, which keeps those blanks visible to the length test.
    m_length->setInputMask(QStringLiteral("99.99;_"));
    placeTw(m_length, 5460, 3240, 750, 315);
    m_set = recButton(this, QStringLiteral("cmd5SetTrack"), QStringLiteral("Set"),
                      QStringLiteral("Set the current values"), 6260, 3230, 1000);
    for (QLineEdit *box : {m_track[0], m_track[1], m_length}) {
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!this->editor().isLoading() && !m_localLoading)
                UpdateSetTrackButton();
        });
    }
    for (QLineEdit *box : {m_track[1], m_length}) {
        // Enter works like the Set button, so it has to respect the button's state; otherwise an
        // incomplete length could be stored in the row.
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (m_set->isEnabled())
                setTrack();
        });
    }
    connect(m_set, &QPushButton::clicked, this, [this] { setTrack(); });

    m_add = recButton(this, QStringLiteral("cmd5AddTrack"), QStringLiteral("+"), QStringLiteral("Add new tracks"), 60,
                      3680, 500);
    m_remove = recButton(this, QStringLiteral("cmd5RemTrack"), QStringLiteral("-"),
                         QStringLiteral("Remove the selected tracks"), 610, 3680, 500);
    m_move[0] = recButton(this, QStringLiteral("cmd5UpDownTrack(0)"), QStringLiteral("Up"),
                          QStringLiteral("Move up the selected track"), 1240, 3680, 750);
    m_move[1] = recButton(this, QStringLiteral("cmd5UpDownTrack(1)"), QStringLiteral("Down"),
                          QStringLiteral("Move down the selected track"), 2040, 3680, 750);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // Both flags are set before the row is appended, because AppendTrackRow ends with the
        // edited signal and whoever recomputes the buttons must already see the add mode.
        // m_applyHeld blocks Apply until a first row has been Set.
        m_adding = true;
        m_applyHeld = true;
        AppendTrackRow();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelectedTracks(); });
    for (int d = 0; d < 2; ++d)
        connect(m_move[size_t(d)], &QPushButton::clicked, this, [this, d] { MoveTrack(d); });

    auto *toWorks =
        captionTw(this, QStringLiteral("lblTrToWork"), QStringLiteral("Tracks to worklist:"), 3300, 3680, 1500);
    (void)toWorks;
    recImage(this, QStringLiteral("imgTrToWork(0)"), QStringLiteral("Track"), 4950, 3680);
    recImage(this, QStringLiteral("imgTrToWork(1)"), QStringLiteral("Comp"), 5220, 3680);
    m_assign = recButton(this, QStringLiteral("cmdToWorklist"), QStringLiteral("Assign"),
                         QStringLiteral("Set selected tracks as works"), 5550, 3680, 1000);
    connect(m_assign, &QPushButton::clicked, this, [this] { AssignTracksAsWorks(); });
}

void RecTracksPage::loadTab()
{
    // A new recording has no id to read by, so it starts with no rows and no disc ids.
    m_rows = editor().Id != 0 ? RecTracksData::Load(*Cn, editor().Id) : QList<TrackRow>();
    m_discIds = editor().Id != 0 ? RecTracksData::LoadDiscIds(*Cn, editor().Id) : QMap<qint32, QString>();
    m_adding = m_applyHeld = false;
    FillDiscCombo();
    // Called by hand because FillDiscCombo suppresses the combo's own signal.
    chooseDisc();
}

void RecTracksPage::enterTab()
{
    m_snapshot = tracksSignature();
}

void RecTracksPage::FillDiscCombo()
{
    m_localLoading = true;
    m_disc->clear();
    // A unit count of 0 adds no entry, which leaves the combo without a current disc. The number
    // is kept as item data so that shownDisc need not parse the caption.
    for (qint32 i = 1; i <= editor().unitCount(); ++i)
        m_disc->addItem(QStringLiteral("DISC %1").arg(i), i);
    if (m_disc->count() > 0)
        m_disc->setCurrentIndex(0);
    m_localLoading = false;
}

// Returns 0 when the combo is empty, since an invalid value converts to 0; callers treat anything
// below 1 as no disc.
qint32 RecTracksPage::shownDisc() const
{
    return m_disc->currentData().toInt();
}

void RecTracksPage::chooseDisc()
{
    m_localLoading = true;
    const qint32 disc = shownDisc();
    ShowDiscTracks(disc);
    ShowDiscId(disc);
    // A disc without tracks has no current row to fill these boxes, so without clearing they would
    // still show the previous disc's track.
    m_track[0]->clear();
    m_track[1]->clear();
    m_length->clear();
    m_localLoading = false;
    // Runs after the flag is lowered: m_localLoading is a plain bool that selectRow sets and
    // clears itself, so a call from inside a silenced stretch would end the silence early.
    selectRow();
    // selectRow returns early on an empty disc, so the Set button is brought up to date here as
    // well.
    UpdateSetTrackButton();
}

// Rebuilds the list from m_rows, in their order, and drops whatever was edited in it. The caller
// must hold m_localLoading, because making the first row current raises currentItemChanged.
void RecTracksPage::ShowDiscTracks(qint32 disc)
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    for (const TrackRow &r : std::as_const(m_rows)) {
        if (r.disc != disc)
            continue;
        auto *item = new QTreeWidgetItem({QString::number(r.trackNbr), r.name, r.length});
        item->setData(0, LvTagRole, r.trackId);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    m_list->addTopLevelItems(items);
    if (!items.isEmpty()) {
        m_list->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }
    m_list->setUpdatesEnabled(true);
}

void RecTracksPage::ShowDiscId(qint32 disc)
{
    // A disc without an entry gives an empty text. Tag and box are set together, so a freshly
    // shown id does not count as changed.
    m_discIdTag = m_discIds.value(disc);
    m_discId->setText(m_discIdTag);
}

void RecTracksPage::selectRow()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    m_localLoading = true;
    m_track[0]->setText(item->text(0));
    m_track[1]->setText(item->text(1));
    // The mask's separator is a dot, so a length held as "04:35" is handed over as "04.35".
    m_length->setText(QString(item->text(2)).replace(QLatin1Char(':'), QLatin1Char('.')));
    m_localLoading = false;
    UpdateSetTrackButton();
}

void RecTracksPage::AppendTrackRow()
{
    const int n = m_list->topLevelItemCount() + 1;
    // The row gets no marker here; only setTrack gives it one.
    auto *item = new QTreeWidgetItem({QString::number(n), QString(), QString()});
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    m_list->addTopLevelItem(item);
    m_localLoading = true;
    // The list allows several selected rows, so the old selection has to go or a later command
    // would act on those rows too.
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
    m_add->setEnabled(false);
    m_track[0]->setText(QString::number(n));
    m_track[1]->clear();
    // A complete length from the start: it passes the length test and differs from the row's empty
    // one, so a typed title is enough to enable Set.
    m_length->setText(QStringLiteral("00.00"));
    m_track[1]->setFocus();
    m_localLoading = false;
    // The text changes above were silenced, so the button has to be recomputed by hand.
    UpdateSetTrackButton();
    emit edited();
}

void RecTracksPage::setTrack()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // The number text replaces a TrackID here, which does no harm because marked only asks whether
    // the marker is empty.
    item->setData(0, LvTagRole, item->text(0));
    item->setText(1, m_track[1]->text());
    item->setText(2, m_length->displayText());
    // In add mode the first Set releases Apply, and the next blank row is ready for typing at
    // once. AppendTrackRow updates the button and emits edited itself, hence the early return.
    if (m_adding) {
        m_applyHeld = false;
        AppendTrackRow();
        return;
    }
    UpdateSetTrackButton();
    emit edited();
}

void RecTracksPage::UpdateSetTrackButton()
{
    // Refuses a length with unfilled places: "04.3_" fails and "04.35" passes.
    static const QRegularExpression lengthPattern(QStringLiteral("^[0-9]{2}.[0-9]{2}$"));
    const QTreeWidgetItem *item = m_list->currentItem();
    const QString t = m_track[1]->text().trimmed();
    const QString l = m_length->displayText();
    // Set is offered only when it would change the selected row, the title is more than blanks and
    // the length is complete.
    m_set->setEnabled(item && item->isSelected() && (item->text(2) != l || item->text(1) != t) && !t.isEmpty()
                      && lengthPattern.match(l).hasMatch());
}

// Rewrites the number column as 1 to n after a move or removal. The markers are left alone, so
// rows keep their TrackID.
void RecTracksPage::renumber()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(0, QString::number(i + 1));
}

void RecTracksPage::MoveTrack(int direction)
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const int i = m_list->indexOfTopLevelItem(item);
    const int to = direction == 0 ? i - 1 : i + 1;
    // At either end of the list nothing moves, and the steps after this block leave the numbers as
    // they were.
    if (to >= 0 && to < m_list->topLevelItemCount()) {
        m_localLoading = true;
        // Taking the row out shifts the later ones up by one, so the target index needs no
        // correction. Moving index 2 down gives 3: the old row 3 slides to 2 and the item goes in
        // behind it.
        m_list->takeTopLevelItem(i);
        m_list->insertTopLevelItem(to, item);
        // Taking the item out disturbs the current row and the selection, so both are set again,
        // silently, for the next press of Up or Down.
        m_list->clearSelection();
        m_list->setCurrentItem(item);
        item->setSelected(true);
        m_localLoading = false;
    }
    m_list->scrollToItem(item);
    renumber();
    m_localLoading = true;
    // The row's number may have changed with its place, while title and length in the boxes still
    // fit.
    m_track[0]->setText(item->text(0));
    m_localLoading = false;
    emit edited();
}

void RecTracksPage::RemoveSelectedTracks()
{
    m_localLoading = true;
    // Goes from the end so that a removal does not shift rows still to be visited. The item is
    // taken out first because the list then gives up ownership and it can be deleted.
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i)
        if (m_list->topLevelItem(i)->isSelected())
            delete m_list->takeTopLevelItem(i);
    renumber();
    // Once rows are gone the view may have made another one current without selecting it; Set and
    // the move buttons need a row that is both.
    if (QTreeWidgetItem *current = m_list->currentItem()) {
        current->setSelected(true);
        m_list->scrollToItem(current);
    }
    m_localLoading = false;
    selectRow();
    emit edited();
    // With the list emptied selectRow returns early, and this call is what switches Set off.
    UpdateSetTrackButton();
}

QStringList RecTracksPage::tracksSignature() const
{
    // Item by item: texts joined without a separator would take "1","23" for "12","3".
    QStringList s;
    // Number, title and length count, the marker does not. A blank row added at the end adds three
    // entries, so it already differs from the snapshot.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        s << item->text(0) << item->text(1) << item->text(2);
    }
    return s;
}

bool RecTracksPage::TracksChanged() const
{
    return tracksSignature() != m_snapshot;
}

bool RecTracksPage::DiscIdChanged() const
{
    return m_discId->text() != m_discIdTag;
}

bool RecTracksPage::tabChanged() const
{
    return TracksChanged() || DiscIdChanged();
}

bool RecTracksPage::canApply() const
{
    // While m_applyHeld is set the only new row is still blank, so there is nothing worth storing
    // yet.
    return !m_applyHeld && shownDisc() >= 1 && tabChanged();
}

void RecTracksPage::applyTab(Connection &cn, qint32 &recId)
{
    const qint32 disc = shownDisc();
    if (disc < 1)
        return;
    // Disc id and tracks are stored independently, so a change of the id alone leaves the track
    // rows untouched.
    if (DiscIdChanged())
        RecTracksData::SaveDiscId(cn, recId, disc, m_discId->text());
    if (TracksChanged()) {
        QList<TrackEntry> rows;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_list->topLevelItem(i);
            // The whole disc is passed on, not just the differences, and each row carries a flag
            // telling whether it was ever read or Set.
            rows << TrackEntry{item->text(0), item->text(1), item->text(2), marked(item)};
        }
        RecTracksData::SaveDisc(cn, recId, disc, rows);
    }
}

void RecTracksPage::afterApply()
{
    // Asked first, because the reload below rebuilds the list and the snapshot this answer depends
    // on.
    const bool tracks = TracksChanged();
    // Must come before chooseDisc, which fills the box from m_discIds and would otherwise bring
    // the old id back.
    m_discIds.insert(shownDisc(), m_discId->text());
    m_discIdTag = m_discId->text();
    if (tracks) {
        m_adding = m_applyHeld = false;
        // Rereading gives the saved rows their stored TrackIDs and removes the blank row left over
        // from add mode.
        m_rows = RecTracksData::Load(*Cn, editor().Id);
        chooseDisc();
        m_snapshot = tracksSignature();
    }
}

void RecTracksPage::cancelTab()
{
    // Add mode has to end on Cancel even if the list matches the snapshot, for example when no row
    // was left to differ.
    if (TracksChanged() || m_adding) {
        m_rows = RecTracksData::Load(*Cn, editor().Id);
        m_adding = m_applyHeld = false;
        chooseDisc();
    }
    // chooseDisc has already restored the id if it ran above, so this matters when only the id was
    // edited.
    if (DiscIdChanged()) {
        m_localLoading = true;
        m_discId->setText(m_discIdTag);
        m_localLoading = false;
    }
}

void RecTracksPage::updateControls()
{
    const bool hasTracks = m_list->topLevelItemCount() > 0;
    // Assign offers the composers of the recording as targets, so it has no use without one.
    const bool hasComposers = editor().composersList().topLevelItemCount() > 0;
    // A damaged unit count lists no disc: nothing typed here would have a disc to be stored on.
    const bool hasDisc = shownDisc() >= 1;
    m_discId->setEnabled(hasDisc);
    m_discIdButton->setEnabled(hasDisc);
    m_track[1]->setReadOnly(!hasTracks);
    m_length->setEnabled(hasTracks);
    // Locked in add mode so that the blank row stays the current one, which is the row setTrack
    // writes to.
    m_list->setEnabled(!m_adding);
    m_add->setEnabled(!m_adding && hasDisc);
    m_remove->setEnabled(!m_adding && hasTracks);
    m_move[0]->setEnabled(!m_adding && hasTracks);
    m_move[1]->setEnabled(!m_adding && hasTracks);
    m_assign->setEnabled(hasComposers && !m_adding && hasTracks);
    setBoxColour(m_track[1], hasTracks);
    setBoxColour(m_length, hasTracks);
    // Changing the disc refills the list from m_rows and would lose unsaved edits, so the choice
    // is locked while Apply is enabled or rows are being added.
    m_disc->setEnabled(!editor().applyEnabled() && !m_adding);
}

void RecTracksPage::warnHiddenDiscs()
{
    const qint32 units = editor().unitCount();
    qint32 highest = 0;
    try {
        highest = RecTracksData::HighestDiscWithTracks(*Cn, editor().Id);
    } catch (const std::exception &) {
        // This is only a notice, so a failed query leaves it out instead of interrupting the user.
        return;
    }
    // With 2 units and tracks stored on disc 3 the message appears; with tracks up to disc 2 it
    // does not.
    if (highest > units)
        msgBox(QStringLiteral("The tracks of the discs above %1 stay stored but are hidden while the recording has "
                              "%1 units.")
                   .arg(units),
               MsgButtons::Ok, MsgIcon::Information);
}

void RecTracksPage::AssignTracksAsWorks()
{
    frmTrackToWorklist d(window());
    for (int i = 0; i < editor().composersList().topLevelItemCount(); ++i) {
        const QTreeWidgetItem *c = editor().composersList().topLevelItem(i);
        d.addComposer(c->text(0), c->data(0, LvTagRole).toInt());
    }
    QStringList titles;
    // Titles are collected in list order, not in the order of selection.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            titles << m_list->topLevelItem(i)->text(1);
    d.setTitles(titles);
    d.runModal();
    // Nothing is written unless the dialog was confirmed with a composer and at least one title.
    if (!d.RetBool || d.RetId == 0 || d.RetValues.isEmpty())
        return;
    try {
        Transaction t(*Cn);
        RecTracksData::AddWorks(*Cn, d.RetId, d.RetValues);
        // Reached only if AddWorks did not throw, so a failure goes to the handler without a
        // commit and without the message below.
        t.commit();
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return;
    }
    msgBox(QStringLiteral("%1 works have been added to the %2 worklist.\r\nNow you can easily add these works to "
                          "the recording.")
               .arg(d.RetValues.size())
               .arg(d.RetName),
           MsgButtons::Ok, MsgIcon::Information);
}

void RecTracksPage::AskDiscId()
{
    frmDiscId d(window());
    d.runModal();
    // An empty answer leaves the present id in place. Otherwise setText raises textChanged, so the
    // id counts as an edit just as if it had been typed.
    if (!d.DiscId().isEmpty())
        m_discId->setText(d.DiscId());
}

} // namespace vl
