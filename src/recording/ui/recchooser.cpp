#include "recording/ui/recchooser.h"

#include "core/itemkind.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/windowhelpers.h"
#include "items/cmit.h"
#include "items/ui/elencoinlv.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/reclayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace vl {

namespace {

struct KindInfo
{
    const char *kind;
    const char *caption;
    qint16 itemKind;
};

constexpr std::array<KindInfo, 3> listKinds = {{
    {"Support", "  Supports list", ItemKind::Support},
    {"Source", "  Sources list", ItemKind::Source},
    {"Label", "  Labels list", ItemKind::Label},
}};

const KindInfo *kindInfo(const QString &kind)
{
    for (const KindInfo &k : listKinds)
        if (kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

} // namespace

RecChooser::RecChooser(frmRec &editor, QWidget *parent) : QFrame(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("picHidden"));
    setAutoFillBackground(true);

    m_bar = new QLabel(this);
    m_bar->setObjectName(QStringLiteral("LabelBar"));
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    m_bar->setPalette(pal);
    QFont bold = font();
    bold.setBold(true);
    m_bar->setFont(bold);
    placeTw(m_bar, 60, 60, 4050, 240);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("imgClose"));
    m_close->setText(QStringLiteral("\u00d7"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Close"));
    placeTw(m_close, 3840, 60, 240, 240);
    m_close->raise();
    connect(m_close, &QToolButton::clicked, this, [this] { m_editor.setChooserOpen(false); });

    // The works page lies under the list page; the Works tab brings it forward.
    m_worksPage = new QWidget(this);
    m_worksPage->setObjectName(QStringLiteral("picChooser(0)"));
    placeTw(m_worksPage, 60, 360, 4035, 4095);
    const std::array<std::pair<const char *, const char *>, 3> combos = {
        {{"cboCps", "Composer:"}, {"cboShow", "Show:"}, {"cboCat", "Category:"}}};
    const std::array<const char *, 3> comboLabels = {"lblCps", "lblShow", "lblCat"};
    for (int i = 0; i < 3; ++i) {
        captionTw(m_worksPage, QString::fromLatin1(comboLabels[size_t(i)]),
                  QString::fromLatin1(combos[size_t(i)].second), 60, 60 + 380 * i, 800);
        auto *c = new QComboBox(m_worksPage);
        c->setObjectName(QString::fromLatin1(combos[size_t(i)].first));
        c->setEnabled(false);
        placeTw(c, 900, 60 + 380 * i, 3075, 315);
        if (i == 1)
            c->addItems({QStringLiteral("All / Unclassifieds"), QStringLiteral("Catalog genres"),
                         QStringLiteral("Mainworks")});
    }
    QTreeWidget *works = recListView(m_worksPage, QStringLiteral("LvWorks"), 2, true);
    works->setHeaderLabels({QStringLiteral("Work"), QStringLiteral("Opus")});
    works->setEnabled(false);
    placeTw(works, 60, 1260, 3915, 2775);

    m_listPage = new QWidget(this);
    m_listPage->setObjectName(QStringLiteral("picChooser(1)"));
    m_listPage->setAutoFillBackground(true);
    placeTw(m_listPage, 60, 360, 4035, 4095);
    m_search = new QLineEdit(m_listPage);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    placeTw(m_search, 60, 120, 1800, 315);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { search(t); });
    m_list = recListView(m_listPage, QStringLiteral("LVMulti"), 1, false);
    placeTw(m_list, 60, 540, 3915, 3480);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateChooserOk(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            ok();
    });
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_list, c); });

    m_checkAll = new QCheckBox(QStringLiteral("Check all"), this);
    m_checkAll->setObjectName(QStringLiteral("CheckMulti"));
    placeTw(m_checkAll, 120, 4530, 1275, 255);
    m_checkAll->hide();
    m_new = new QPushButton(QStringLiteral("New"), this);
    m_new->setObjectName(QStringLiteral("cmdHiddenNew"));
    m_new->setAutoDefault(false);
    placeTw(m_new, 2280, 4500, 855, 330);
    connect(m_new, &QPushButton::clicked, this, [this] { addNew(); });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdHiddenOk"));
    m_ok->setAutoDefault(false);
    placeTw(m_ok, 3180, 4500, 855, 330);
    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
}

void RecChooser::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    Draw3DBorder(p, size(), 2);
}

bool RecChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_ok->isVisible() && m_ok->isEnabled()) {
            ok();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void RecChooser::openFor(const QString &kind)
{
    const KindInfo *info = kindInfo(kind);
    if (!info)
        return;
    m_kind = kind;
    m_bar->setText(QString::fromLatin1(info->caption));
    fill();
    m_listPage->raise();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderHidden(false);
    m_search->show();
    m_checkAll->hide();
    m_new->show();
    m_ok->show();
    UpdateChooserOk();
    m_close->raise();
    m_editor.setChooserOpen(true);
}

void RecChooser::fill()
{
    const KindInfo *info = kindInfo(m_kind);
    if (!info)
        return;
    try {
        CMIT cmit;
        ElencoInLv(cmit, info->itemKind, *m_list);
    } catch (const std::exception &) {
        m_list->clear();
    }
    // As the list control of old: the first row added to an empty list ends up selected.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void RecChooser::UpdateChooserOk()
{
    m_ok->setEnabled(LvHasSelection(*m_list));
}

void RecChooser::setNewEnabled(bool enabled)
{
    m_new->setEnabled(enabled);
}

void RecChooser::showButtonsForTab(int tab)
{
    m_ok->setVisible(tab <= 2);
    m_new->setVisible(tab <= 3);
    if (tab == 3)
        m_worksPage->raise();
    else if (tab != 5)
        m_listPage->raise();
    m_close->raise();
}

void RecChooser::search(const QString &text)
{
    const QString s = text.trimmed().toUpper();
    if (s.isEmpty())
        return;
    m_list->clearSelection();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->text(0).left(int(s.size())).toUpper() == s) {
            m_list->setCurrentItem(item);
            item->setSelected(true);
            m_list->scrollToItem(item);
            return;
        }
    }
}

void RecChooser::ok()
{
    if (!kindInfo(m_kind))
        return;
    const QList<QTreeWidgetItem *> sel = m_list->selectedItems();
    if (sel.isEmpty())
        return;
    const QTreeWidgetItem *item = sel.first();
    emit chosen(m_kind, qint32(qRound64(item->data(0, LvTagRole).toDouble())), item->text(0));
}

void RecChooser::addNew()
{
    const KindInfo *info = kindInfo(m_kind);
    if (!info)
        return;
    qint32 id = 0;
    try {
        id = CMIT().AggiungiItem(info->itemKind, false);
    } catch (const std::exception &) {
        return;
    }
    if (id == 0)
        return;
    fill();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->data(0, LvTagRole).toLongLong() == id) {
            m_list->clearSelection();
            m_list->setCurrentItem(item);
            item->setSelected(true);
            m_list->scrollToItem(item);
            m_list->setFocus();
            break;
        }
    }
    UpdateChooserOk();
}

} // namespace vl
