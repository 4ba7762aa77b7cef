/*
 * Shows one work of a recording at a time and lets the user edit its excerpt name, its performers
 * and their personages. loadTab reads the works, and ShowCurrentWork fills the widgets for the one
 * at m_current and records what was shown. Edits live in the widgets until applyTab hands them to
 * the data layer, and tabChanged finds them by comparing the widgets with that record. Stepping to
 * another work is refused while edits are pending, because showing a work overwrites the widgets.
 * The shared chooser panel is filled here, and addChosen puts its picks into the performer list.
 */
#include "recording/ui/recworkdetailspage.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/recchooser.h"
#include "recording/ui/reclayout.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolBar>

namespace vl {

// The 4 passed to the base is the same tab number that ShowCurrentWork compares with currentTab()
// before it touches the chooser.
RecWorkDetailsPage::RecWorkDetailsPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 4, parent)
{
    captionTw(this, QStringLiteral("Label5"), QStringLiteral("Position:"), 60, 80, 1000);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrWorks"));
    bar->setIconSize(QSize(16, 16));
    m_back = bar->addAction(IconRegistry::icon(ImageList::IL16, QStringLiteral("Back")), QString());
    m_back->setObjectName(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Previous work"));
    m_pos = new QLineEdit(bar);
    m_pos->setObjectName(QStringLiteral("txt4Pos"));
    m_pos->setReadOnly(true);
    m_pos->setAlignment(Qt::AlignCenter);
    m_pos->setFixedWidth(twipsToPx(700));
    bar->addWidget(m_pos);
    m_forward = bar->addAction(IconRegistry::icon(ImageList::IL16, QStringLiteral("Forward")), QString());
    m_forward->setObjectName(QStringLiteral("Forward"));
    m_forward->setToolTip(QStringLiteral("Next work"));
    placeTw(bar, 1320, 40, 2000, 400);
    connect(m_back, &QAction::triggered, this, [this] { moveWork(-1); });
    connect(m_forward, &QAction::triggered, this, [this] { moveWork(1); });

    // The order matters: the index sets the vertical place, the fourth box is the editable one,
    // and edits[0] to edits[3] are handed to the members by position below.
    const std::array<std::pair<const char *, const char *>, 4> boxes = {{{"txt4Cps", "Composer:"},
                                                                         {"txt4Comp", "Work:"},
                                                                         {"txt4SubTitle", "Subtitle:"},
                                                                         {"txt4Extrait", "Extrait name:"}}};
    std::array<QLineEdit *, 4> edits{};
    for (int i = 0; i < 4; ++i) {
        // In twips, so the four rows sit at 520, 900, 1280 and 1660.
        const int y = 520 + 380 * i;
        captionTw(this, QStringLiteral("Label%1").arg(i + 1), QString::fromLatin1(boxes[size_t(i)].second), 60, y,
                  1240);
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(boxes[size_t(i)].first));
        box->setReadOnly(i != 3);
        placeTw(box, 1320, y, 5940, 315);
        edits[size_t(i)] = box;
    }
    m_cps = edits[0];
    m_comp = edits[1];
    m_subTitle = edits[2];
    m_extrait = edits[3];
    m_extrait->setMaxLength(250);
    // Filling the box from code also fires textChanged, so the loading flag keeps that from being
    // reported as an edit. The this-> is needed because the constructor's parameter of the same
    // name hides editor().
    connect(m_extrait, &QLineEdit::textChanged, this, [this] {
        if (!this->editor().isLoading())
            emit edited();
    });

    m_list = recListView(this, QStringLiteral("LVPfr"), 1, true);
    m_list->setHeaderLabels({QStringLiteral("Performer")});
    placeTw(m_list, 60, 2100, 5900, 2000);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { updateControls(); });
    recImage(this, QStringLiteral("imgCmd4Pfr"), QStringLiteral("p"), 6060, 2100);
    m_addPfr = recButton(this, QStringLiteral("cmd4AddPfr"), QStringLiteral("..."),
                         QStringLiteral("Add performer(s) to the current work"), 6330, 2100, 450);
    m_remPfr = recButton(this, QStringLiteral("cmd4RemPfr"), QStringLiteral("-"),
                         QStringLiteral("Remove the selected performer(s) from the current work"), 6810, 2100, 450);
    recImage(this, QStringLiteral("imgCmd4Pers"), QStringLiteral("Pers"), 6060, 2520);
    m_addPers = recButton(this, QStringLiteral("cmd4AddPers"), QStringLiteral("..."),
                          QStringLiteral("Associate personages to the selected performer"), 6330, 2520, 450);
    m_remPers = recButton(this, QStringLiteral("cmd4RemPers"), QStringLiteral("-"),
                          QStringLiteral("Remove the personages of the selected performer(s)"), 6810, 2520, 450);
    // The kind strings link three places: openChooser, addChosen and the refill in ShowCurrentWork
    // all compare against them, so a change must be made in each.
    connect(m_addPfr, &QPushButton::clicked, this, [this] { openChooser(QStringLiteral("PfrOnWks")); });
    connect(m_addPers, &QPushButton::clicked, this, [this] { openChooser(QStringLiteral("Pers")); });
    connect(m_remPfr, &QPushButton::clicked, this, [this] { removeRows(false); });
    connect(m_remPers, &QPushButton::clicked, this, [this] { removeRows(true); });
}

qint64 RecWorkDetailsPage::currentCompOnRecId() const
{
    // Zero stands for "no work": applyTab then saves nothing, and m_pending uses the same value
    // for "no request".
    return m_current >= 0 && m_current < m_works.size() ? m_works.at(m_current).compOnRecId : 0;
}

bool RecWorkDetailsPage::workHasPersonages() const
{
    return m_current >= 0 && m_current < m_works.size() && m_works.at(m_current).hasPersonages;
}

void RecWorkDetailsPage::loadTab()
{
    // A work asked for through setPendingWork wins over the one on screen. The id is taken before
    // m_works is replaced, since m_current may point at a different work in the new list.
    const qint64 shown = m_pending ? m_pending : currentCompOnRecId();
    m_works = RecWorkDetailsData::Works(*Cn, editor().Id);
    // This is the fallback: the first work is shown if ShowCurrentWork does not find the pending
    // id in the new list.
    m_current = m_works.isEmpty() ? -1 : 0;
    m_pending = shown;
    ShowCurrentWork();
}

void RecWorkDetailsPage::enterTab()
{
    try {
        loadTab();
    } catch (const std::exception &) {
        // A failed read leaves the former list in place, so it is emptied here and the tab comes
        // up blank instead of showing old works.
        m_works.clear();
        m_current = -1;
        ShowCurrentWork();
    }
}

void RecWorkDetailsPage::ShowCurrentWork()
{
    // The former flag is restored at the end rather than set to false, so a caller that is itself
    // loading stays in that state.
    const bool wasLoading = editor().isLoading();
    editor().setLoading(true);
    for (QLineEdit *e : {m_pos, m_cps, m_comp, m_extrait, m_subTitle})
        e->clear();
    m_list->clear();
    m_storedExcerpt.clear();
    // An id that is not in the list leaves m_current as it was. The request is dropped either way;
    // otherwise it would pull later steps with Back and Forward to the same work again.
    if (m_pending != 0) {
        for (int i = 0; i < m_works.size(); ++i)
            if (m_works.at(i).compOnRecId == m_pending)
                m_current = i;
        m_pending = 0;
    }
    // Computed after the pending work is resolved, because it depends on m_current. Works without
    // personages get a single column.
    const bool pers = workHasPersonages();
    m_list->setColumnCount(pers ? 2 : 1);
    m_list->setHeaderLabels(pers ? QStringList{QStringLiteral("Performer"), QStringLiteral("Personage(s)")}
                                 : QStringList{QStringLiteral("Performer")});
    if (pers)
        m_list->setColumnWidth(0, m_list->width() / 2);
    if (m_current >= 0) {
        const RecWorkDetail &w = m_works.at(m_current);
        m_pos->setText(w.pos);
        m_cps->setText(w.composer);
        m_comp->setText(w.title);
        m_comp->setToolTip(w.title);
        m_comp->setCursorPosition(0);
        m_extrait->setText(w.excerpt);
        m_storedExcerpt = w.excerpt;
        m_subTitle->setText(w.subTitle);
        try {
            m_personages = pers ? RecWorkDetailsData::Personages(*Cn, w.compId) : QList<std::pair<qint32, QString>>();
            QList<WorkPerformer> linked = RecWorkDetailsData::Performers(*Cn, w.compOnRecId);
            // In the order of the recording's performers; one not on the recording is not listed.
            for (const auto &[name, id] : editor().performerEntries()) {
                // A copy: clang 14 cannot capture a structured binding.
                const auto it = std::find_if(linked.begin(), linked.end(),
                                             [pfrId = id](const WorkPerformer &p) { return p.pfrId == pfrId; });
                if (it == linked.end())
                    continue;
                auto *item = new QTreeWidgetItem({name});
                item->setData(0, LvTagRole, id);
                // Column 1 shows the names, while its tag holds the ids separated by blanks, such
                // as "3 5". signature and listedPerformers read the tag, not the text.
                if (pers) {
                    QStringList ids;
                    for (qint32 p : it->personageIds)
                        ids << QString::number(p);
                    item->setText(1, it->personageNames.join(QStringLiteral(", ")));
                    item->setData(1, LvCellTagRole, ids.join(QLatin1Char(' ')));
                }
                m_list->addTopLevelItem(item);
            }
        } catch (const std::exception &) {
        }
    }
    // Must follow the filling of the rows and precede updateControls, which calls tabChanged: the
    // rows just shown are the state that counts as unchanged.
    m_snapshot = signature();
    // An open chooser follows the shown work (the panel belongs to this tab only while it is the current one).
    if (editor().currentTab() == 4 && editor().isChooserOpen()) {
        // The panel is emptied first, so a personage chooser left open stays empty when the new
        // work has no personages.
        RecChooser &ch = editor().chooser();
        ch.list().clear();
        if (ch.kind() == QLatin1String("PfrOnWks"))
            FillChooserPerformers();
        else if (ch.kind() == QLatin1String("Pers") && pers)
            FillChooserPersonages();
        ch.UpdateChooserOk();
    }
    editor().setLoading(wasLoading);
    updateControls();
}

QStringList RecWorkDetailsPage::signature() const
{
    // One string per row, in list order. Performer 7 with personages 3 and 5 gives "7|3 5", or
    // just "7" if the work has no personages. Order counts: with rows 7 and 9, removing 7 and
    // adding it again gives 9, 7, which is a change.
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        QString s = item->data(0, LvTagRole).toString();
        if (workHasPersonages())
            s += QLatin1Char('|') + item->data(1, LvCellTagRole).toString();
        out << s;
    }
    return out;
}

bool RecWorkDetailsPage::tabChanged() const
{
    if (m_current < 0)
        return false;
    // Blanks around the excerpt name are ignored, so typing a trailing space alone is not a
    // change.
    return m_extrait->text().trimmed() != m_storedExcerpt.trimmed() || signature() != m_snapshot;
}

void RecWorkDetailsPage::moveWork(int step)
{
    const int to = m_current + step;
    // Checks the bounds and pending edits itself, although updateControls disables the buttons in
    // the same cases.
    if (m_current < 0 || to < 0 || to >= m_works.size() || tabChanged())
        return;
    m_current = to;
    ShowCurrentWork();
}

void RecWorkDetailsPage::FillChooserPerformers()
{
    QTreeWidget &l = editor().chooser().list();
    l.clear();
    const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("p"));
    for (const auto &[name, id] : editor().performerEntries()) {
        auto *item = new QTreeWidgetItem(&l, {name});
        item->setData(0, LvTagRole, id);
        item->setIcon(0, icon);
    }
}

void RecWorkDetailsPage::FillChooserPersonages()
{
    QTreeWidget &l = editor().chooser().list();
    l.clear();
    const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("Pers"));
    for (const auto &[id, name] : m_personages) {
        auto *item = new QTreeWidgetItem(&l, {name});
        item->setData(0, LvTagRole, id);
        item->setIcon(0, icon);
    }
}

void RecWorkDetailsPage::openChooser(const QString &kind)
{
    const bool pfr = kind == QLatin1String("PfrOnWks");
    if (pfr)
        FillChooserPerformers();
    else
        FillChooserPersonages();
    // The list is filled before this call, from the recording's performers or from the personages
    // read for the shown work.
    editor().chooser().openFilled(kind, pfr ? QStringLiteral("  Performers on work")
                                            : QStringLiteral("  Personages on work"));
}

void RecWorkDetailsPage::addChosen(const QString &kind, const QList<QTreeWidgetItem *> &rows)
{
    if (kind == QLatin1String("PfrOnWks")) {
        // Ids already listed are skipped, and each added id joins the list too. With 4 and 9
        // listed, choosing 9, 12 and 12 adds a single row for 12.
        QList<qint32> present;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            present << m_list->topLevelItem(i)->data(0, LvTagRole).toInt();
        for (const QTreeWidgetItem *row : rows) {
            const qint32 id = row->data(0, LvTagRole).toInt();
            if (present.contains(id))
                continue;
            present << id;
            auto *item = new QTreeWidgetItem({row->text(0)});
            item->setData(0, LvTagRole, id);
            if (workHasPersonages())
                item->setData(1, LvCellTagRole, QString());
            m_list->addTopLevelItem(item);
        }
    } else if (kind == QLatin1String("Pers")) {
        // The chosen personages replace those of the first selected performer; they are not added
        // to them, and other selected rows stay as they are. With no selection nothing changes and
        // edited is not emitted.
        const QList<QTreeWidgetItem *> sel = m_list->selectedItems();
        if (sel.isEmpty())
            return;
        QStringList ids, names;
        for (const QTreeWidgetItem *row : rows) {
            ids << row->data(0, LvTagRole).toString();
            names << row->text(0);
        }
        sel.first()->setText(1, names.join(QStringLiteral(", ")));
        sel.first()->setData(1, LvCellTagRole, ids.join(QLatin1Char(' ')));
    }
    emit edited();
}

void RecWorkDetailsPage::removeRows(bool personagesOnly)
{
    // Runs from the bottom up, because taking a row out shifts the indexes of the rows below it.
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (!item->isSelected())
            continue;
        if (personagesOnly) {
            item->setText(1, QString());
            item->setData(1, LvCellTagRole, QString());
        } else {
            // takeTopLevelItem hands ownership to the caller, so the row has to be deleted here.
            delete m_list->takeTopLevelItem(i);
        }
    }
    // Selecting the row that is current afterwards keeps the remove buttons usable for another
    // click.
    if (QTreeWidgetItem *cur = m_list->currentItem())
        cur->setSelected(true);
    m_list->setFocus();
    emit edited();
}

QList<WorkPerformer> RecWorkDetailsPage::listedPerformers() const
{
    QList<WorkPerformer> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        WorkPerformer p;
        p.pfrId = item->data(0, LvTagRole).toInt();
        // The reverse of the tag built in ShowCurrentWork and addChosen: "3 5" becomes the ids 3
        // and 5, and an empty tag gives a performer without personages.
        if (workHasPersonages())
            for (const QString &id :
                 item->data(1, LvCellTagRole).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (id.toInt() > 0)
                    p.personageIds << id.toInt();
        out << p;
    }
    return out;
}

void RecWorkDetailsPage::applyTab(Connection &cn, qint32 &recId)
{
    (void)recId;
    const qint64 id = currentCompOnRecId();
    if (id == 0)
        return;
    // The excerpt name and the performer rows are compared separately, so the save call is told
    // which of the two changed.
    RecWorkDetailsData::SaveWorkDetails(cn, id, m_extrait->text().trimmed() != m_storedExcerpt.trimmed(),
                                        m_extrait->text(), signature() != m_snapshot, listedPerformers(),
                                        workHasPersonages());
}

void RecWorkDetailsPage::afterApply()
{
    // Set explicitly so that the work just saved is shown again after the reload, even if another
    // one had been requested.
    m_pending = currentCompOnRecId();
    loadTab();
}

void RecWorkDetailsPage::cancelTab()
{
    // Enough to discard edits, since they never reach m_works: the excerpt name comes back from
    // there and the performers are read again.
    ShowCurrentWork();
}

void RecWorkDetailsPage::updateControls()
{
    const bool works = editor().hasWorks() && m_current >= 0;
    // Pending edits lock Back and Forward until they are applied or cancelled.
    const bool clean = !tabChanged();
    m_extrait->setEnabled(works);
    m_addPfr->setEnabled(works && editor().hasArtists());
    m_remPfr->setEnabled(LvHasSelection(*m_list));
    m_addPers->setEnabled(workHasPersonages());
    m_remPers->setEnabled(workHasPersonages() && m_remPfr->isEnabled());
    m_back->setEnabled(works && clean && m_current >= 1);
    // With three works the index runs from 0 to 2, so Forward is off at 2 and Back at 0.
    m_forward->setEnabled(works && clean && m_current < m_works.size() - 1);
}

} // namespace vl
