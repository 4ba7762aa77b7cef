/*
 * Shows one composer's works, either all at once or narrowed by catalogue genre or main work, and
 * reports what the user picks. Choosing a composer reads all of that composer's works once into
 * m_works; the other two combos then only filter that copy through fillWorks. The signals
 * listChanged and activated carry selection and confirmation to the outside. m_loading blocks the
 * combo handlers while the controls are being cleared or reloaded.
 */
#include "recording/ui/recworkschooser.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/viewclicks.h"
#include "platform/database/connection.h"
#include "recording/ui/reclayout.h"
#include "winutil/olecolor.h"
#include "works/cwks.h"
#include "works/workdata.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

namespace vl {

RecWorksChooser::RecWorksChooser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picChooser(0)"));
    setAutoFillBackground(true);
    const std::array<std::pair<const char *, const char *>, 3> labels = {
        {{"lblCps", "Composer:"}, {"lblShow", "Show by:"}, {"lblCat", "Cat Main"}}};
    std::array<QComboBox *, 3> combos{};
    std::vector<std::pair<QLabel *, QWidget *>> rows;
    const std::array<const char *, 3> names = {"cboCps", "cboShow", "cboCat"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 360 twips apart: captions sit at 60, 420 and 780, and each combo starts 30
        // twips higher than its caption.
        QLabel *caption = captionTw(this, QString::fromLatin1(labels[size_t(i)].first),
                                    QString::fromLatin1(labels[size_t(i)].second), 60, 60 + 360 * i, 820);
        combos[size_t(i)] = new QComboBox(this);
        combos[size_t(i)]->setObjectName(QString::fromLatin1(names[size_t(i)]));
        placeTw(combos[size_t(i)], 900, 30 + 360 * i, 3075, 315);
        rows.emplace_back(caption, combos[size_t(i)]);
    }
    fitCaptionsBeside(rows);
    m_cps = combos[0];
    m_show = combos[1];
    m_cat = combos[2];
    m_show->addItems(
        {QStringLiteral("All / Unclassifieds"), QStringLiteral("Catalog genres"), QStringLiteral("Mainworks")});
    // No mode is preselected, because a mode has an effect only after a composer is chosen.
    m_show->setCurrentIndex(-1);
    m_list = recListView(this, QStringLiteral("LvWorks"), 2, true);
    m_list->setHeaderLabels({QStringLiteral("Work"), QStringLiteral("Opus")});
    placeTw(m_list, 75, 1110, 3900, 2895);
    // Leaves 1150 twips of the list's width to the Opus column.
    m_list->setColumnWidth(0, m_list->width() - twipsToPx(1150));
    m_list->header()->setSectionsClickable(true);
    m_list->installEventFilter(this);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_list, c); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { emit listChanged(); });
    RightDoubleClickIsAPress(*m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { emit activated(); });
    // QComboBox::activated fires on user choices only, so setCurrentIndex calls in the code do not
    // run these handlers.
    connect(m_cps, &QComboBox::activated, this, [this] { chooseComposer(); });
    connect(m_show, &QComboBox::activated, this, [this] { chooseShow(); });
    connect(m_cat, &QComboBox::activated, this, [this] { chooseCategory(); });
}

bool RecWorksChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter counts as a double-click. Returning true consumes the key, so the tree does
            // not handle it as well.
            emit activated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecWorksChooser::reset(const QList<std::pair<QString, qint32>> &composers)
{
    m_loading = true;
    m_cps->clear();
    for (const auto &[text, id] : composers)
        m_cps->addItem(text, id);
    m_cps->setCurrentIndex(-1);
    m_list->clear();
    m_show->setCurrentIndex(-1);
    m_cat->clear();
    // Drops the cached rows together with the prefix, so nothing of the previous composer can be
    // listed.
    m_works = {};
    m_loading = false;
    emit listChanged();
}

bool RecWorksChooser::hasComposer() const
{
    return m_cps->currentIndex() >= 0;
}

qint32 RecWorksChooser::composerId() const
{
    // With no composer chosen currentData() is invalid and this yields 0, so callers check
    // hasComposer() first.
    return m_cps->currentData().toInt();
}

QString RecWorksChooser::composerText() const
{
    return m_cps->currentText();
}

// Loads the composer's works but lists none yet; the list stays empty until a "Show by" mode is
// picked.
void RecWorksChooser::chooseComposer()
{
    if (m_loading || !hasComposer())
        return;
    m_loading = true;
    m_show->setCurrentIndex(-1);
    m_cat->clear();
    m_list->clear();
    loadComposer(composerId());
    m_loading = false;
    emit listChanged();
}

// Refills m_works, the copy that fillWorks filters without another query. If the database call
// throws, the composer simply has no works and the column heading falls back to "Opus".
void RecWorksChooser::loadComposer(qint32 cpsId)
{
    try {
        m_works = LoadChooserWorks(*Cn, cpsId);
    } catch (const std::exception &) {
        m_works = {QStringLiteral("Opus"), {}};
    }
    m_list->headerItem()->setText(1, m_works.prefix);
}

// Mode 0 lists everything at once and disables the category combo. Modes 1 and 2 only fill that
// combo with genres or main works; the list stays empty until chooseCategory runs.
void RecWorksChooser::chooseShow()
{
    if (m_loading || !hasComposer())
        return;
    m_list->clear();
    const int show = m_show->currentIndex();
    if (show == 0) {
        fillWorks(0, 0);
    } else if (show == 1 || show == 2) {
        m_cat->clear();
        try {
            const QList<NamedId> cats =
                show == 1 ? WorkData::CatalogGenres(*Cn, composerId()) : WorkData::MainWorks(*Cn, composerId());
            for (const NamedId &c : cats)
                m_cat->addItem(c.name, c.id);
        } catch (const std::exception &) {
        }
        // Adding the first item to an empty combo makes it current, so the index is set back to -1
        // to make the user choose a category.
        m_cat->setCurrentIndex(-1);
    }
    m_cat->setEnabled(show != 0);
    emit listChanged();
}

void RecWorksChooser::chooseCategory()
{
    if (m_loading || m_cat->currentIndex() < 0)
        return;
    fillWorks(m_show->currentIndex(), m_cat->currentData().toInt());
}

// Rebuilds the list from m_works. For example, show 1 with category 12 keeps the rows whose
// cpsGenreId is 12, while show 0 matches neither test below and keeps every row. The list is
// hidden meanwhile so that it is not repainted during the rebuild.
void RecWorksChooser::fillWorks(int show, qint32 categoryId)
{
    m_list->hide();
    m_list->clear();
    // With sorting on, the tree would reorder the rows as they are added; off, they keep the order
    // of m_works.rows.
    m_list->setSortingEnabled(false);
    const QColor inCollection = colorFromRgbValue(ColorSettings.WksFC);
    const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("Comp"));
    QList<QTreeWidgetItem *> items;
    for (const ChooserWork &w : m_works.rows) {
        if ((show == 1 && w.cpsGenreId != categoryId) || (show == 2 && w.mainWorkId != categoryId))
            continue;
        auto *item = new QTreeWidgetItem({w.title, w.number});
        // The work's id travels in this role; createWork finds its row by it, and RecWorksPage
        // reads it when adding works.
        item->setData(0, LvTagRole, w.compId);
        item->setData(0, LvIconKeyRole, QStringLiteral("Comp"));
        item->setIcon(0, icon);
        if (w.inCollection) {
            item->setForeground(0, inCollection);
            item->setForeground(1, inCollection);
        }
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->headerItem()->setText(0, QStringLiteral("Title (%1)").arg(items.size()));
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    m_list->show();
    emit listChanged();
}

// Returns true only when a work was created. No composer, an exception or an id below 1 gives
// false and leaves the list as it was.
bool RecWorksChooser::createWork()
{
    if (!hasComposer())
        return false;
    qint32 id = 0;
    try {
        id = CWKS(*Cn, DataFolders.Documents).AggiungiWork(composerId());
    } catch (const std::exception &) {
        return false;
    }
    if (id < 1)
        return false;
    // The cached rows do not contain the new work, so they are read again. Mode 0 is used for the
    // fill so that no genre or main work filter can hide it.
    loadComposer(composerId());
    fillWorks(0, 0);
    // fillWorks has selected the first row; without clearing it, that work could be added to the
    // recording along with the new one.
    m_list->clearSelection();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->data(0, LvTagRole).toInt() == id) {
            m_list->setCurrentItem(item);
            item->setSelected(true);
            m_list->scrollToItem(item);
            break;
        }
    }
    emit listChanged();
    return true;
}

} // namespace vl
