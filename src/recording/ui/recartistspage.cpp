/*
 * Edits which composers and performers belong to a recording and, through the editor's shared
 * chooser, which of its works one performer plays. Edits live in the widgets until applyTab writes
 * them. Whether something changed is found by comparing the ids in the rows with snapshots, taken
 * when the stored rows are loaded, when the tab is entered and after a save. Unsaved artists and
 * unsaved ticks shut each other out: updateControls disables one side while the other is pending.
 * Index 0 stands for composers and 1 for performers in the lists, pictures, snapshots and name
 * arrays alike.
 */
#include "recording/ui/recartistspage.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/regularfile.h"
#include "platform/values/twips.h"
#include "recording/recartistsdata.h"
#include "recording/reccontentsdata.h"
#include "recording/recworkdetailsdata.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/recchooser.h"
#include "recording/ui/reclayout.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace vl {

namespace {
// Both limits apply before a picture is decoded: 64 * 1024 * 1024 is 67,108,864 bytes. The side
// limit holds for width and height separately.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;
constexpr int MaxPictureSide = 20000;
const std::array<const char *, 2> kinds = {"Cps", "Pfr"};
const std::array<const char *, 2> icons = {"c", "p"};
} // namespace

RecArtistsPage::RecArtistsPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 2, parent)
{
    const std::array<const char *, 2> headers = {"Composer(s)", "Performers(s)"};
    for (int i = 0; i < 2; ++i) {
        QTreeWidget *lv = recListView(this, QStringLiteral("LvArtist(%1)").arg(i), 1, true);
        lv->setHeaderLabels({QString::fromLatin1(headers[size_t(i)])});
        // The second list starts at 60 + 3660 = 3720, which leaves a gap of 100 after the first
        // one ends at 3620.
        placeTw(lv, 60 + 3660 * i, 120, 3560, 2400);
        m_lists[i] = lv;
        connect(lv, &QTreeWidget::itemClicked, this, [this, i] { artistClicked(i); });
        auto *img = new QLabel(this);
        img->setObjectName(QString::fromLatin1(i == 0 ? "imgCps" : "imgPfr"));
        img->setScaledContents(true);
        // Without a size the label shows nothing. ShowArtistPicture gives it one, and the scaled
        // contents then fill exactly that size.
        placeTw(img, 60 + 3660 * i, 3000, 0, 0);
        m_images[i] = img;
    }
    // Only the composers are sorted. The performers' order is data that the user sets with Up and
    // Down and applyTab saves, so sorting that list would destroy it.
    m_lists[0]->setSortingEnabled(true);
    m_lists[0]->sortByColumn(0, Qt::AscendingOrder);
    recImage(this, QStringLiteral("imgCmd2AddCps"), QStringLiteral("c"), 60, 2600);
    m_addCps = recButton(this, QStringLiteral("cmd2AddCps"), QStringLiteral("..."),
                         QStringLiteral("Add composer(s) to the recording"), 330, 2600, 600);
    m_remCps = recButton(this, QStringLiteral("cmd2RemCps"), QStringLiteral("-"),
                         QStringLiteral("Remove the selected composers from the recording"), 980, 2600, 600);
    recImage(this, QStringLiteral("imgCmd2AddPfr"), QStringLiteral("p"), 3720, 2600);
    m_addPfr = recButton(this, QStringLiteral("cmd2AddPfr"), QStringLiteral("..."),
                         QStringLiteral("Add performer(s) to the recording"), 3990, 2600, 600);
    m_remPfr = recButton(this, QStringLiteral("cmd2RemPfr"), QStringLiteral("-"),
                         QStringLiteral("Remove selected performers from the recording"), 4640, 2600, 600);
    m_up = recButton(this, QStringLiteral("cmd2PfrUpDown(0)"), QStringLiteral("Up"),
                     QStringLiteral("Move up the selected performer"), 5290, 2600, 700);
    m_down = recButton(this, QStringLiteral("cmd2PfrUpDown(1)"), QStringLiteral("Down"),
                       QStringLiteral("Move down the selected performer"), 6040, 2600, 700);
    m_works = recButton(this, QStringLiteral("cmd2WksOnPfr"), QStringLiteral("Works"),
                        QStringLiteral("Performed works on recording"), 6040, 3000, 1240);
    auto *pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("picImage"));
    pic->hide();

    connect(m_addCps, &QPushButton::clicked, this, [this] { this->editor().chooser().openFor(QStringLiteral("Cps")); });
    connect(m_addPfr, &QPushButton::clicked, this, [this] { this->editor().chooser().openFor(QStringLiteral("Pfr")); });
    connect(m_remCps, &QPushButton::clicked, this, [this] { removeSelected(0); });
    connect(m_remPfr, &QPushButton::clicked, this, [this] { removeSelected(1); });
    connect(m_up, &QPushButton::clicked, this, [this] { MoveListItem(0); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveListItem(1); });
    connect(m_works, &QPushButton::clicked, this, [this] { showPerformerWorks(); });
}

void RecArtistsPage::loadTab()
{
    fillList(0);
    fillList(1);
    // The snapshots must follow the fill, as they record the stored ids that later comparisons
    // start from.
    m_snapshot[0] = tags(0);
    m_snapshot[1] = tags(1);
    for (QLabel *img : m_images)
        img->clear();
}

// Reads one list from the database again, dropping its unsaved edits. The artist's id goes into
// each row under LvTagRole, where tags, selectedPerformer and artistClicked find it.
void RecArtistsPage::fillList(int list)
{
    const QList<RecArtist> rows =
        list == 0 ? RecContentsData::Composers(*Cn, editor().Id) : RecContentsData::Performers(*Cn, editor().Id);
    QTreeWidget *lv = m_lists[list];
    lv->clear();
    const QString key = QString::fromLatin1(icons[size_t(list)]);
    const QIcon icon = IconRegistry::icon(ImageList::IL16, key);
    QList<QTreeWidgetItem *> items;
    for (const RecArtist &a : rows) {
        auto *item = new QTreeWidgetItem({a.text});
        item->setData(0, LvTagRole, a.id);
        item->setData(0, LvIconKeyRole, key);
        item->setIcon(0, icon);
        items << item;
    }
    lv->addTopLevelItems(items);
}

// The ids in row order. Lists compare position by position, so performers 5, 7 moved to 7, 5 count
// as changed although the same ids are there.
QList<qint32> RecArtistsPage::tags(int list) const
{
    QList<qint32> out;
    for (int i = 0; i < m_lists[list]->topLevelItemCount(); ++i)
        out << m_lists[list]->topLevelItem(i)->data(0, LvTagRole).toInt();
    return out;
}

QList<std::pair<QString, qint32>> RecArtistsPage::composerEntries() const
{
    QList<std::pair<QString, qint32>> out;
    for (int i = 0; i < m_lists[0]->topLevelItemCount(); ++i)
        out.append({m_lists[0]->topLevelItem(i)->text(0), m_lists[0]->topLevelItem(i)->data(0, LvTagRole).toInt()});
    return out;
}

QList<std::pair<QString, qint32>> RecArtistsPage::performerEntries() const
{
    QList<std::pair<QString, qint32>> out;
    for (int i = 0; i < m_lists[1]->topLevelItemCount(); ++i)
        out.append({m_lists[1]->topLevelItem(i)->text(0), m_lists[1]->topLevelItem(i)->data(0, LvTagRole).toInt()});
    return out;
}

void RecArtistsPage::enterTab()
{
    m_snapshot[0] = tags(0);
    m_snapshot[1] = tags(1);
    // Acts as a click on the selected or current row of each list, which renews its picture and
    // brings the chooser into step. A list without such a row is left alone.
    artistClicked(1);
    artistClicked(0);
}

bool RecArtistsPage::ComposersChanged() const
{
    return tags(0) != m_snapshot[0];
}

bool RecArtistsPage::PerformersChanged() const
{
    return tags(1) != m_snapshot[1];
}

// Reads whatever rows the chooser holds, so the result means works only while its kind is
// "WksOnPfr".
QList<qint64> RecArtistsPage::checkedWorks() const
{
    QList<qint64> out;
    const QTreeWidget &l = editor().chooser().list();
    for (int i = 0; i < l.topLevelItemCount(); ++i)
        if (l.topLevelItem(i)->checkState(0) == Qt::Checked)
            out << l.topLevelItem(i)->data(0, LvTagRole).toLongLong();
    return out;
}

bool RecArtistsPage::PerformerWorksChanged() const
{
    // The kind is tested first because the chooser's list is shared: with composers in it, its
    // rows can't be compared with the works snapshot. A performer of 0 means the ticks belong to
    // nobody.
    return editor().chooser().kind() == QLatin1String("WksOnPfr") && m_worksPerformer != 0
        && checkedWorks() != m_worksSnapshot;
}

bool RecArtistsPage::tabChanged() const
{
    if (ComposersChanged() || PerformersChanged())
        return true;
    return PerformerWorksChanged();
}

bool RecArtistsPage::hasArtists() const
{
    return m_lists[0]->topLevelItemCount() > 0 && m_lists[1]->topLevelItemCount() > 0;
}

// The first selected row counts, then the current row, which may exist without being selected,
// then 0 for none. artistClicked picks its row the same way, so the caption and the ticked works
// name the same performer.
qint32 RecArtistsPage::selectedPerformer() const
{
    const QList<QTreeWidgetItem *> sel = m_lists[1]->selectedItems();
    if (!sel.isEmpty())
        return sel.first()->data(0, LvTagRole).toInt();
    QTreeWidgetItem *cur = m_lists[1]->currentItem();
    return cur ? cur->data(0, LvTagRole).toInt() : 0;
}

void RecArtistsPage::addChosen(const QString &kind, const QList<QTreeWidgetItem *> &rows)
{
    QTreeWidget *target = m_lists[kind == QLatin1String("Cps") ? 0 : 1];
    target->clearSelection();
    // The list grows with each row added below, so an id that occurs twice among the chosen rows
    // is added once, just like one that was already on the recording.
    QList<qint32> present = tags(kind == QLatin1String("Cps") ? 0 : 1);
    for (const QTreeWidgetItem *row : rows) {
        // Rounded from a double just as RecChooser reads the tags of these rows, so both arrive at
        // the same id.
        const qint32 id = qint32(qRound64(row->data(0, LvTagRole).toDouble()));
        if (present.contains(id))
            continue;
        present << id;
        auto *item = new QTreeWidgetItem({row->text(0)});
        item->setData(0, LvTagRole, id);
        item->setData(0, LvIconKeyRole, row->data(0, LvIconKeyRole));
        item->setIcon(0, row->icon(0));
        target->addTopLevelItem(item);
        // A row can be selected only once it is in the tree, so this comes after addTopLevelItem.
        item->setSelected(true);
        // Select adds to the selection instead of replacing it, so the rows added earlier in this
        // loop stay selected.
        target->setCurrentItem(item, 0, QItemSelectionModel::Select);
        target->scrollToItem(item);
    }
    emit edited();
}

void RecArtistsPage::removeSelected(int list)
{
    QTreeWidget *lv = m_lists[list];
    // Runs from the last row up, because taking a row out shifts the ones after it. The taken row
    // belongs to the caller, hence the delete.
    for (int i = lv->topLevelItemCount() - 1; i >= 0; --i)
        if (lv->topLevelItem(i)->isSelected())
            delete lv->takeTopLevelItem(i);
    m_images[list]->clear();
    emit edited();
}

// Direction 0 moves a performer up, any other value down. With several rows selected only the
// first of the selection moves, and it alone is selected afterwards.
void RecArtistsPage::MoveListItem(int direction)
{
    QTreeWidget *lv = m_lists[1];
    const QList<QTreeWidgetItem *> sel = lv->selectedItems();
    if (lv->topLevelItemCount() > 0 && !sel.isEmpty()) {
        const int i = lv->indexOfTopLevelItem(sel.first());
        const int to = direction == 0 ? i - 1 : i + 1;
        // At either end nothing moves: Up on row 0 gives -1, Down on the last row gives the row
        // count.
        if (to >= 0 && to < lv->topLevelItemCount()) {
            // The target counts in the list without the moved row. Moving A down in A, B, C leaves
            // B, C, and inserting at 1 gives B, A, C.
            QTreeWidgetItem *item = lv->takeTopLevelItem(i);
            lv->insertTopLevelItem(to, item);
            lv->clearSelection();
            lv->setCurrentItem(item);
            item->setSelected(true);
        }
        if (!lv->selectedItems().isEmpty())
            lv->scrollToItem(lv->selectedItems().first());
    }
    emit edited();
}

void RecArtistsPage::showPerformerWorks()
{
    RecChooser &ch = editor().chooser();
    if (m_lists[1]->topLevelItemCount() == 0)
        return;
    if (m_lists[1]->selectedItems().isEmpty()) {
        m_lists[1]->setCurrentItem(m_lists[1]->topLevelItem(0));
        m_lists[1]->topLevelItem(0)->setSelected(true);
    }
    // Rows of the kind shown before must go, or they would stand under the new kind as if they
    // were works.
    ch.list().clear();
    // Opening comes first since it sets the chooser's kind. Only with "WksOnPfr" in place does
    // artistClicked write the caption, left empty here, and fill in the works.
    ch.openFilled(QStringLiteral("WksOnPfr"), QString());
    artistClicked(1);
    updateControls();
}

void RecArtistsPage::FillPerformerWorks()
{
    RecChooser &ch = editor().chooser();
    QTreeWidget &l = ch.list();
    // Filling is no edit: with the signals blocked, the new rows and the change of current row
    // don't reach the chooser's handlers.
    const QSignalBlocker block(&l);
    l.clear();
    // Kept along with the ticks, so that applyTab saves them for the performer they were read for
    // and not for the one selected by then.
    m_worksPerformer = selectedPerformer();
    QList<qint64> plays;
    QList<RecWorkDetail> works;
    try {
        works = RecWorkDetailsData::Works(*Cn, editor().Id);
        plays = RecArtistsData::PerformerWorks(*Cn, editor().Id, m_worksPerformer);
    } catch (const std::exception &) {
    }
    QList<QTreeWidgetItem *> items;
    for (const RecWorkDetail &w : works) {
        // A work at position 3 reads "3. Title (Name)". Its tag is the id of the work on this
        // recording, the same key that plays and the saved ticks use.
        auto *item = new QTreeWidgetItem(
            {w.pos + QStringLiteral(". ") + w.compTitle + QStringLiteral(" (") + w.cpsLname + QLatin1Char(')')});
        item->setData(0, LvTagRole, w.compOnRecId);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, plays.contains(w.compOnRecId) ? Qt::Checked : Qt::Unchecked);
        items << item;
    }
    l.addTopLevelItems(items);
    if (!items.isEmpty())
        l.setCurrentItem(items.first());
    // Taken from the rows themselves, so it must wait until they are in the list.
    m_worksSnapshot = checkedWorks();
}

void RecArtistsPage::checksChanged()
{
    emit edited();
}

void RecArtistsPage::artistClicked(int list)
{
    QTreeWidget *lv = m_lists[list];
    if (lv->topLevelItemCount() == 0)
        return;
    const QList<QTreeWidgetItem *> sel = lv->selectedItems();
    QTreeWidgetItem *item = sel.isEmpty() ? lv->currentItem() : sel.first();
    if (!item)
        return;
    const qint32 id = item->data(0, LvTagRole).toInt();
    RecChooser &ch = editor().chooser();
    // The chooser follows the click only while it lists the same kind of artist.
    if (ch.kind() == QLatin1String(kinds[size_t(list)]))
        ch.selectId(id);
    // The refill would drop unsaved ticks. updateControls disables both artist lists while there
    // are any, which keeps clicks from getting here.
    if (list == 1 && ch.kind() == QLatin1String("WksOnPfr")) {
        ch.setCaption(QStringLiteral(" ") + item->text(0) + QStringLiteral(" perform:"));
        FillPerformerWorks();
    }
    ShowArtistPicture(id, list);
}

void RecArtistsPage::ShowArtistPicture(qint32 id, int list)
{
    QLabel *img = m_images[list];
    // Emptied first, so that each early return below leaves no picture instead of that of the
    // artist shown before.
    img->clear();
    img->resize(0, 0);
    qint32 imageId = 0;
    try {
        imageId = RecArtistsData::FirstImageId(*Cn, id, QString::fromLatin1(kinds[size_t(list)]));
    } catch (const std::exception &) {
        return;
    }
    if (imageId == 0)
        return;
    const QString path = DataFolders.Images + QLatin1Char('/') + QString::number(imageId);
    QFile file;
    if (!RegularFile::openOrTell(path, file) || file.size() > MaxPictureBytes)
        return;
    // Read by content: the file has no extension. A damaged or huge file gives no preview.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The size comes from the reader before the pixels are decoded, so an oversized picture is
    // refused before read() needs memory for it. A format that can't tell its size gives no
    // preview either.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The fit is reckoned in twips and turned back into pixels for the label. The pixmap keeps its
    // full resolution and is scaled only when drawn.
    const QSize fit = RecArtistsData::FitPicturePreview({pxToTwips(image.width()), pxToTwips(image.height())});
    img->setPixmap(QPixmap::fromImage(image));
    img->resize(twipsToPx(fit.width()), twipsToPx(fit.height()));
}

void RecArtistsPage::applyTab(Connection &cn, qint32 &recId)
{
    // Reset on each save, so that worksChangedBySave speaks of the latest one only.
    m_worksChanged = false;
    const bool cps = ComposersChanged(), pfr = PerformersChanged();
    if (cps)
        m_worksChanged = RecArtistsData::SaveComposers(cn, recId, tags(0));
    if (pfr)
        RecArtistsData::SavePerformers(cn, recId, tags(1));
    // Ticks are written only when neither list changed; saving artists leaves them out.
    if (!cps && !pfr && PerformerWorksChanged()) {
        QMap<qint64, bool> ticks;
        const QTreeWidget &l = editor().chooser().list();
        // Unticked rows go in as false, so that cleared ticks reach SavePerformerWorks as well as
        // set ones.
        for (int i = 0; i < l.topLevelItemCount(); ++i)
            ticks.insert(l.topLevelItem(i)->data(0, LvTagRole).toLongLong(),
                         l.topLevelItem(i)->checkState(0) == Qt::Checked);
        RecArtistsData::SavePerformerWorks(cn, m_worksPerformer, ticks);
    }
}

void RecArtistsPage::afterApply()
{
    // What was just saved is the new starting point; without this tabChanged would go on reporting
    // the same edit.
    m_snapshot[0] = tags(0);
    m_snapshot[1] = tags(1);
    if (editor().chooser().kind() == QLatin1String("WksOnPfr"))
        FillPerformerWorks();
}

void RecArtistsPage::cancelTab()
{
    // Unsaved ticks go: the list shows the stored links again.
    if (PerformerWorksChanged())
        FillPerformerWorks();
    // A list that equals its snapshot is left as it is and so keeps its selection and picture.
    for (int i = 0; i < 2; ++i) {
        if (tags(i) != m_snapshot[i]) {
            fillList(i);
            m_snapshot[i] = tags(i);
            m_images[i]->clear();
        }
    }
}

void RecArtistsPage::updateControls()
{
    // Unsaved ticks hold the performer whose works they are.
    const bool ticksPending = PerformerWorksChanged();
    const bool hasWorks = editor().hasWorks();
    const bool listsOn = !ticksPending;
    for (QWidget *w : std::initializer_list<QWidget *>{m_addCps, m_addPfr, m_lists[0], m_lists[1]})
        w->setEnabled(listsOn);
    // Removing composers needs only a composer row, while the performers' buttons below depend on
    // the performer list.
    m_remCps->setEnabled(listsOn && m_lists[0]->topLevelItemCount() > 0);
    const bool hasPfr = m_lists[1]->topLevelItemCount() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_remPfr, m_up, m_down})
        w->setEnabled(listsOn && hasPfr);
    // Ticks are saved only on their own: with another artist change pending they would be lost.
    const bool artistsPending = ComposersChanged() || PerformersChanged();
    m_works->setEnabled(hasWorks && hasPfr && !artistsPending && !ticksPending);
    RecChooser &ch = editor().chooser();
    // Only the ticked works are locked while artists are pending. Other kinds stay usable, so more
    // artists can be added before saving.
    ch.setListEnabled(!(artistsPending && ch.kind() == QLatin1String("WksOnPfr")));
    editor().setHintRed(!hasArtists());
}

} // namespace vl
