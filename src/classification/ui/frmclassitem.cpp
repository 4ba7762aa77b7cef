/*
 * Shows the sub-categories of one item's kind as rows with check boxes and hands the ticked ids
 * back to the caller. Tipo, ItemName and ArrId have to be set before loading, since onLoad builds
 * the header from them and LoadClassList reads the tables and ticks the rows. ArrId stays as given
 * until a button is pressed, because EnableOkIfChanged compares the ticks with it after a change.
 * OK then replaces it with the ticked ids, Cancel empties it, and Modificato tells the two apart.
 */
#include "classification/ui/frmclassitem.h"

#include "classification/classtables.h"
#include "classification/ui/classreadfailure.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/listrows.h"
#include "platform/database/dberror.h"
#include "platform/values/twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

namespace {

// Header look for one kind: kind is compared with Tipo, icon is the key given to the band, and
// title leaves out the item's name, which the band gets separately as its hint.
struct KindHeader
{
    const char *kind;
    const char *icon; // IL32
    const char *title;
};

constexpr KindHeader kindHeaders[] = {
    {"Cps", "c", "Classify composer: "},
    {"Pfr", "p", "Classify performer: "},
    {"Rec", "Recordings", "Classify recording: "},
    {"UserDef", "User", "Classify custom item: "},
};

} // namespace

frmClassItem::frmClassItem(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmClassItem"), true)
{
    resize(twipsToPx(6600), twipsToPx(5400));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, twipsToPx(120));
    layout->setSpacing(0);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);

    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame"));
    auto *f = new QVBoxLayout(frame);
    f->setContentsMargins(twipsToPx(120), twipsToPx(130), twipsToPx(120), twipsToPx(40));
    m_lv = new QTreeWidget(frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setRootIsDecorated(false);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setIconSize(QSize(16, 16));
    m_lv->setColumnCount(2);
    m_lv->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Sub-category")});
    m_lv->header()->setSectionsClickable(true);
    m_lv->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Grid lines: a tree view draws none of its own.
    m_lv->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }"));
    f->addWidget(m_lv);
    layout->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(twipsToPx(120), twipsToPx(60), twipsToPx(120), 0);
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    // The ticks equal ArrId at the start, so there is nothing to confirm until EnableOkIfChanged
    // finds a difference.
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    for (QPushButton *b : {help, m_ok, m_cancel})
        b->setMinimumSize(twipsToPx(1125), twipsToPx(345));
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        ArrId = CollectCheckedIds();
        Modificato = true;
        accept();
    });
    // An empty ArrId can also come from OK with all ticks removed, so a caller has to look at
    // Modificato before using the list.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        ArrId.clear();
        Modificato = false;
        reject();
    });
    // itemChanged also fires for the icons, tags and ticks that LoadClassList sets, so m_loading
    // holds the comparison back until the list is complete. The check box sits in column 0; a
    // change in column 1 cannot alter the result.
    connect(m_lv, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0 && !m_loading)
            EnableOkIfChanged();
    });
    connect(m_lv->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortLvColumn(*m_lv, column); });
}

void frmClassItem::onLoad()
{
    setWindowTitle(QStringLiteral(" Item classification"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Class")));
    setHelpTopic(HelpContext::ClassifyItem);
    // A Tipo that matches no entry leaves the band's icon and title unset; the hint is set all the
    // same.
    for (const KindHeader &h : kindHeaders) {
        if (Tipo != QLatin1String(h.kind))
            continue;
        m_band->setIconKey(QString::fromLatin1(h.icon));
        m_band->setTitle(QString::fromLatin1(h.title));
    }
    m_band->setHint(ItemName);
    LoadClassList();
}

// Without a connection, or for a kind that has no classes, the list stays empty and OK stays
// disabled. A failed read is reported and leaves the tree empty, with the same result.
void frmClassItem::LoadClassList()
{
    if (!Cn || !ClassTables::isClassKind(Tipo))
        return;
    QList<CategoryNode> tree;
    try {
        tree = ClassTables(*Cn).tree(Tipo);
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
    }
    m_loading = true;
    const QIcon category = IconRegistry::icon(ImageList::IL16, QStringLiteral("TvClass"));
    const QIcon subCategory = IconRegistry::icon(ImageList::IL16, QStringLiteral("TvSubClass"));
    for (const CategoryNode &c : tree) {
        // A category without sub-categories gets no row; one with three gets three rows that
        // repeat its name.
        for (const SubCategoryNode &s : c.subCategories) {
            auto *row = new QTreeWidgetItem(m_lv, {c.name, s.name});
            row->setIcon(0, category);
            row->setIcon(1, subCategory);
            // The id is kept in the row itself, so ticking and collecting do not depend on the
            // row's position after a sort.
            row->setData(0, LvTagRole, s.id);
            row->setCheckState(0, Qt::Unchecked);
        }
    }
    // Ticks the row whose tag equals the id; an id without a row is passed over.
    for (qint32 id : std::as_const(ArrId)) {
        for (int i = 0; i < m_lv->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = m_lv->topLevelItem(i);
            if (row->data(0, LvTagRole).toInt() == id) {
                row->setCheckState(0, Qt::Checked);
                break;
            }
        }
    }
    m_loading = false;
    LvAutoSizeColumns(*m_lv);
}

// Compares sets, so order and duplicates in ArrId do not count. With {3, 7} given, ticking 9
// enables OK and unticking it disables OK again.
void frmClassItem::EnableOkIfChanged()
{
    const QList<qint32> ticked = CollectCheckedIds();
    const QSet<qint32> now(ticked.cbegin(), ticked.cend());
    const QSet<qint32> given(ArrId.cbegin(), ArrId.cend());
    m_ok->setEnabled(now != given);
}

// Walks the rows in their present order, so the ids follow whatever order the list has when OK is
// pressed.
QList<qint32> frmClassItem::CollectCheckedIds() const
{
    QList<qint32> out;
    for (int i = 0; i < m_lv->topLevelItemCount(); ++i)
        if (m_lv->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << m_lv->topLevelItem(i)->data(0, LvTagRole).toInt();
    return out;
}

void frmClassItem::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Esc by rejecting; stopping the key here keeps the dialog open with its
    // ticks.
    if (event->key() == Qt::Key_Escape)
        return; // no button answers Esc
    PlacedDialog::keyPressEvent(event);
}

} // namespace vl
