/*
 * Lets the user tick which items belong to the current one and saves the ticks. In card mode a
 * category and a subcategory fill list 3, and the ticks are gathered in ChosenCustomItems across
 * subcategories. Otherwise lists 0 to 2 hold composers, performers and recordings, each filled
 * when its option is first clicked, and the ticks live in the rows themselves. Code that changes
 * rows sets m_filling, so that itemChanged() reacts to the user alone. save() writes the state of
 * the active mode in one transaction.
 */
#include "items/ui/frmnewrelations.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "items/relationsdata.h"
#include "items/savefailure.h"
#include "items/ui/elencoinlv.h"
#include "platform/database/dberror.h"
#include "platform/database/transaction.h"
#include "platform/values/twips.h"
#include "winutil/modxpcolors.h"
#include "winutil/olecolor.h"
#include "items/ui/programitems.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace vl {

namespace {

// Option k shows the cards of kind k + 1: composers, performers, recordings.
QString cardKindOf(int option)
{
    return ItemKind::cardKind(qint16(ItemKind::Composer + option));
}
// The text colour of a ticked row, whether the tick was loaded or made by the user.
const QColor kBlue(0, 0, 255);

// The item id kept with a row under column 0. Marking and saving match rows by this id, never by
// text, so sorting the list does no harm.
qint32 tagOf(const QTreeWidgetItem *item)
{
    return item->data(0, LvTagRole).toInt();
}

} // namespace

frmNewRelations::frmNewRelations(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmNewRelations"), true)
{
    setWindowTitle(QStringLiteral(" Relationships"));
    makeFixed(5910, 6330 + 600);

    m_band = new HeaderBand(this);
    auto *current = new QLabel(QStringLiteral("Current card:"), this);
    current->setObjectName(QStringLiteral("Label1"));
    current->setGeometry(twipsToPx(135), twipsToPx(840), twipsToPx(1200), twipsToPx(240));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setReadOnly(true);
    m_name->setGeometry(twipsToPx(1350), twipsToPx(800), twipsToPx(4425), twipsToPx(315));

    // The group: a rectangle in the theme's first colour with its caption over the top edge.
    auto *shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(twipsToPx(135), twipsToPx(1380), twipsToPx(5640), twipsToPx(780));
    // The #Shape1 selector confines the border to this one frame.
    shape->setStyleSheet(QStringLiteral("#Shape1 { border: 1px solid %1; }").arg(colorFromRgbValue(XpColor1).name()));
    auto *caption = new QLabel(QStringLiteral("Build relationships with:"), this);
    caption->setObjectName(QStringLiteral("lblShape"));
    // The filled background covers the piece of border that runs behind the caption.
    caption->setAutoFillBackground(true);
    QPalette cp = caption->palette();
    cp.setColor(QPalette::WindowText, colorFromRgbValue(XpColor2));
    caption->setPalette(cp);
    // Must come before move(), which uses the final height to centre the caption on the border
    // line.
    caption->adjustSize();
    caption->move(twipsToPx(255), twipsToPx(1380) - caption->height() / 2);

    // The options and the two combo boxes share the same area; onLoad() hides the set that the
    // mode does not use.
    for (int k = 0; k < 3; ++k) {
        auto *o = new QRadioButton(ItemKind::info(qint16(ItemKind::Composer + k))->caption, this);
        o->setObjectName(QStringLiteral("OptionArr(%1)").arg(k));
        o->setGeometry(twipsToPx(300 + 1800 * k), twipsToPx(1620), twipsToPx(1650), twipsToPx(300));
        // No option is checked at the start, so no card list is read until the user picks one.
        connect(o, &QRadioButton::clicked, this, [this, k] { showCardType(k); });
        m_options[size_t(k)] = o;
    }
    for (int c = 0; c < 2; ++c) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboArr(%1)").arg(c));
        combo->setGeometry(twipsToPx(300 + 2700 * c), twipsToPx(1590), twipsToPx(2550), twipsToPx(330));
        m_combos[size_t(c)] = combo;
    }
    // activated fires only for a choice by the user, not when code fills or resets the combo. The
    // old rows go at once because they belong to the previous subcategory; the ticks survive in
    // ChosenCustomItems.
    connect(m_combos[0], &QComboBox::activated, this, [this] {
        m_lists[3]->clear();
        LoadSubCategories();
        m_combos[1]->setFocus();
    });
    connect(m_combos[1], &QComboBox::activated, this, [this] {
        // Clear, list, then mark, in this order: listing only appends rows, and marking needs them
        // to be there.
        m_lists[3]->clear();
        ListSubCategoryItems();
        MarkChosenCustomItems();
    });

    // Four frames lie on top of each other in the same place, and raise() decides which one is
    // seen. Lists 0 to 2 belong to the options, list 3 to card mode.
    for (int i = 0; i < 4; ++i) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame(%1)").arg(i));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setGeometry(twipsToPx(135), twipsToPx(2280), twipsToPx(5640), twipsToPx(3915));
        auto *lv = new QTreeWidget(frame);
        lv->setObjectName(QStringLiteral("LV(%1)").arg(i));
        lv->setGeometry(twipsToPx(30), twipsToPx(130), twipsToPx(5640 - 60), twipsToPx(3915 - 170));
        lv->setColumnCount(2);
        lv->setHeaderLabels({QString(), QString()});
        lv->setColumnWidth(0, twipsToPx(4000));
        lv->setRootIsDecorated(false);
        lv->setUniformRowHeights(true);
        lv->setFrameShape(QFrame::NoFrame);
        lv->setSelectionBehavior(QAbstractItemView::SelectRows);
        lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lv->header()->setSectionsClickable(true);
        connect(lv->header(), &QHeaderView::sectionClicked, this, [lv](int c) { SortLvColumn(*lv, c); });
        // Qt sends this for any change to a row's data, its colour included, not just for a tick.
        // The row's check box and id are both in column 0.
        connect(lv, &QTreeWidget::itemChanged, this, [this, i](QTreeWidgetItem *item, int column) {
            if (column == 0)
                itemChanged(i, item);
        });
        m_frames[size_t(i)] = frame;
        m_lists[size_t(i)] = lv;
    }

    const std::array<QString, 3> texts = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Help")};
    for (int b = 0; b < 3; ++b) {
        auto *button = new QPushButton(texts[size_t(b)], this);
        button->setObjectName(QStringLiteral("cmdArr(%1)").arg(b));
        button->setAutoDefault(false);
        // The three buttons start at 2250, 3450 and 4650 twips, so the last one ends at 5775,
        // flush with the frames' right edge.
        button->setGeometry(twipsToPx(5775 - 3 * 1200 + 75 + 1200 * b), twipsToPx(6330 + 120), twipsToPx(1125),
                            twipsToPx(375));
        connect(button, &QPushButton::clicked, this, [this, b] {
            if (b == 0) {
                save();
            } else if (b == 1) {
                RetBool = false;
                reject();
            } else {
                sendHelpKey();
            }
        });
    }
    setHelpTopic(HelpContext::RelationsEditor);
}

void frmNewRelations::onLoad()
{
    m_band->setIconKey(QStringLiteral("Relations"));
    m_band->setTitle(QStringLiteral("Build relationships between the cards"));
    m_band->setHintWraps(true); // the card mode's hint is longer than the band is wide
    m_name->setText(Nome);
    try {
        if (cardMode()) {
            m_band->setHint(QStringLiteral("Select the category and subcategory. Check/Uncheck the items."));
            for (QRadioButton *o : m_options)
                o->hide();
            RelationsData rd(*Cn);
            // Read before any row is shown; from here on this list, not the rows, is what card
            // mode saves.
            ChosenCustomItems = rd.LoadChosenCustomItems(Tipo, Id);
            for (const IdName &c : rd.LoadCategories())
                m_combos[0]->addItem(c.name, c.id);
            // A combo selects its first entry when it is filled. Without this reset a category
            // would look chosen while its subcategories were not loaded.
            m_combos[0]->setCurrentIndex(-1);
            m_frames[3]->raise();
        } else {
            m_band->setHint(QStringLiteral("Choose the card type. Check/Uncheck the items."));
            for (QComboBox *c : m_combos)
                c->hide();
            m_frames[0]->raise();
        }
    } catch (const DbError &) {
        // The lists stay empty.
    }
}

// Fills list k on its first showing and from then on only raises it, so the user's ticks survive
// switching between the options.
void frmNewRelations::showCardType(int k)
{
    if (!m_listLoaded[size_t(k)]) {
        CMIT cmit = ProgramItems();
        QTreeWidget &lv = *m_lists[size_t(k)];
        m_filling = true;
        ElencoInLv(cmit, qint16(k + 1), lv);
        // A row gets a check box only once it has a check state, so each one is set explicitly,
        // even to unchecked.
        for (int r = 0; r < lv.topLevelItemCount(); ++r)
            lv.topLevelItem(r)->setCheckState(0, Qt::Unchecked);
        LvAutoSizeColumns(lv); // again, now that every row has its check box
        // Ended before the next call because the flag is a plain bool: MarkStoredRelations() sets
        // it and clears it again itself.
        m_filling = false;
        MarkStoredRelations(k);
        m_listLoaded[size_t(k)] = true;
    }
    m_frames[size_t(k)]->raise();
}

void frmNewRelations::MarkStoredRelations(int k)
{
    QSet<qint32> stored;
    try {
        stored = RelationsData(*Cn).StoredRelations(Id, cardKindOf(k));
    } catch (const DbError &) {
        return;
    }
    QTreeWidget &lv = *m_lists[size_t(k)];
    m_filling = true;
    // Each id found is taken out of the set, and the loop stops when none is left. With three
    // stored relations it ends right after the third match, however long the list is.
    for (int r = 0; r < lv.topLevelItemCount() && !stored.isEmpty(); ++r) {
        QTreeWidgetItem *item = lv.topLevelItem(r);
        if (stored.remove(tagOf(item))) {
            item->setCheckState(0, Qt::Checked);
            item->setForeground(0, kBlue);
        }
    }
    m_filling = false;
}

// Refills the second combo for the chosen category. After a database error it is empty, as the old
// entries were cleared first.
void frmNewRelations::LoadSubCategories()
{
    m_combos[1]->clear();
    try {
        for (const IdName &s : RelationsData(*Cn).LoadSubCategories(m_combos[0]->currentData().toInt()))
            m_combos[1]->addItem(s.name, s.id);
    } catch (const DbError &) {
    }
    m_combos[1]->setCurrentIndex(-1);
}

// Appends the items of the chosen subcategory to list 3, all unticked; MarkChosenCustomItems()
// adds the ticks afterwards. A failed query adds no rows.
void frmNewRelations::ListSubCategoryItems()
{
    QTreeWidget &lv = *m_lists[3];
    QList<IdName> items;
    try {
        items = RelationsData(*Cn).ListSubCategoryItems(m_combos[1]->currentData().toInt());
    } catch (const DbError &) {
    }
    m_filling = true;
    // Hidden while the rows go in, so the list is not repainted for each of them.
    lv.setVisible(false);
    const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("User"));
    for (const IdName &i : std::as_const(items)) {
        auto *item = new QTreeWidgetItem(&lv, QStringList{i.name});
        item->setData(0, LvTagRole, i.id);
        item->setIcon(0, icon);
        item->setCheckState(0, Qt::Unchecked);
    }
    LvKeepSort(lv);
    LvAutoSizeColumns(lv);
    lv.setVisible(true);
    m_filling = false;
}

// Takes the ticks from ChosenCustomItems and not from the database, so choices not yet saved show
// again when the user returns to a subcategory.
void frmNewRelations::MarkChosenCustomItems()
{
    QTreeWidget &lv = *m_lists[3];
    m_filling = true;
    for (int r = 0; r < lv.topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = lv.topLevelItem(r);
        if (ChosenCustomItems.contains(tagOf(item))) {
            item->setCheckState(0, Qt::Checked);
            item->setForeground(0, kBlue);
        }
    }
    m_filling = false;
}

void frmNewRelations::itemChanged(int list, QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    // setForeground() below is itself an item change and would call this method again without the
    // flag.
    m_filling = true;
    const bool checked = item->checkState(0) == Qt::Checked;
    item->setForeground(0, checked ? QBrush(kBlue) : palette().brush(QPalette::Text));
    m_filling = false;
    // Lists 0 to 2 need no bookkeeping here, because save() reads their check boxes directly.
    if (list != 3)
        return;
    const qint32 id = tagOf(item);
    if (checked) {
        // The signal can come for a row that was ticked already, so the test keeps an id from
        // being added twice.
        if (!ChosenCustomItems.contains(id))
            ChosenCustomItems.append(id);
    } else {
        ChosenCustomItems.removeOne(id);
    }
}

// Writes everything or reports the error and stays open with the ticks as they are. commit() is
// reached only when every call before it succeeded.
void frmNewRelations::save()
{
    try {
        RelationsData rd(*Cn);
        Transaction tx(*Cn);
        if (cardMode()) {
            rd.SaveCardRelations(Tipo, Id, ChosenCustomItems);
        } else {
            for (int k = 0; k < 3; ++k) {
                // A list that was never opened has no rows to judge by, so its kind is left out of
                // the save.
                if (!m_listLoaded[size_t(k)])
                    continue;
                // Both sets are passed on, so that an unticked row can be told from one that was
                // not in the list: rows 4, 7 and 9 with 7 ticked give listed 4, 7, 9 and checked
                // 7.
                QList<qint32> listed;
                QSet<qint32> checked;
                const QTreeWidget &lv = *m_lists[size_t(k)];
                for (int r = 0; r < lv.topLevelItemCount(); ++r) {
                    const QTreeWidgetItem *item = lv.topLevelItem(r);
                    listed << tagOf(item);
                    if (item->checkState(0) == Qt::Checked)
                        checked.insert(tagOf(item));
                }
                rd.SaveKindRelations(Id, cardKindOf(k), listed, checked);
            }
        }
        tx.commit();
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        return;
    }
    // Set only after the commit, so the caller sees true just for relations that were written.
    RetBool = true;
    accept();
}

} // namespace vl
