/*
 * Shows a panel from which the recording editor picks items, with two overlapping pages: a list
 * shared by the kinds in the table below, and the works of a composer. m_kind tells what the panel
 * is in use for and decides what OK and New do. openFor loads the rows itself, openFilled shows
 * rows its caller provides, and openWorks brings the works page to the front. Choices leave as
 * signals: chosen for a single row, chosenRows for a set, worksChosen for works and checksChanged
 * for ticks. The panel does not save them.
 */
#include "recording/ui/recchooser.h"

#include "core/itemkind.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/viewclicks.h"
#include "core/ui/windowhelpers.h"
#include "items/cmit.h"
#include "items/ui/elencoinlv.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/reclayout.h"
#include "recording/ui/recworkschooser.h"
#include "items/ui/programitems.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>

namespace vl {

namespace {

// Settings of the shared list for one kind. multi sets the selection mode and also which signal ok
// sends; an itemKind of 0 makes openFor, fill and addNew return without doing anything.
struct KindInfo
{
    const char *kind;
    const char *caption; // empty: written by the opener
    qint16 itemKind;     // 0: the tab fills the list
    bool multi;
    bool checks;
    const char *header; // nullptr: the fill writes it; "": hidden
    bool search;
    bool clearSearch;
    bool newButton;
    bool okButton;
};

// Cps and Pfr are the only rows with both an itemKind and multi, so where addNew tests multi it
// means just these two.
constexpr std::array<KindInfo, 8> kinds = {{
    {"Support", "  Supports list", ItemKind::Support, false, false, nullptr, true, false, true, true},
    {"Source", "  Sources list", ItemKind::Source, false, false, nullptr, true, false, true, true},
    {"Label", "  Labels list", ItemKind::Label, false, false, nullptr, true, false, true, true},
    {"Cps", "  Composers list", ItemKind::Composer, true, false, nullptr, true, true, true, true},
    {"Pfr", "  Performers list", ItemKind::Performer, true, false, nullptr, true, true, true, true},
    {"WksOnPfr", "", 0, false, true, "", false, false, false, false},
    {"PfrOnWks", "  Performers on work", 0, true, false, "Performers", true, false, false, true},
    {"Pers", "  Personages on work", 0, true, false, "Personages", true, false, false, true},
}};

// Gives null for a kind outside the table. "Works" is one of those, which is why ok and addNew
// deal with it before they use the result.
const KindInfo *kindInfo(const QString &kind)
{
    for (const KindInfo &k : kinds)
        if (kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

// Whether the row's text, its first upper.size() characters upper-cased, starts with upper. Plain ASCII is
// compared in place, on the row's bytes when the list keeps them, which spares making each row's text in a
// long list; any other letter goes the long way, as upper-casing may change its length.
bool startsAsUpper(const QTreeWidgetItem &item, const QString &upper)
{
    const qsizetype n = upper.size();
    // Answers true or false when ASCII alone settles it, and nothing when it can't. A text shorter
    // than the search is undecided too, because upper-casing may lengthen it: "Straß" has five
    // letters but becomes "STRASS" and matches that search of six.
    const auto compareAscii = [&upper, n](qsizetype size, auto unit) -> std::optional<bool> {
        if (size < n)
            return std::nullopt;
        for (qsizetype i = 0; i < n; ++i) {
            char16_t c = unit(i);
            const char16_t u = upper.at(i).unicode();
            if (c >= 0x80 || u >= 0x80)
                return std::nullopt;
            // Only the row's letter needs folding, as search has already upper-cased its text. For
            // 'b', 0x62 - 0x20 gives 0x42, 'B'.
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - (u'a' - u'A'));
            if (c != u)
                return false;
        }
        return true;
    };
    if (const std::optional<QByteArrayView> bytes = ElencoInLvText(item)) {
        if (const auto same =
                compareAscii(bytes->size(), [&bytes](qsizetype i) { return char16_t(uchar(bytes->at(i))); }))
            return *same;
    }
    const QString text = item.text(0);
    if (const auto same = compareAscii(text.size(), [&text](qsizetype i) { return text.at(i).unicode(); }))
        return *same;
    return text.left(n).toUpper() == upper;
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
    // The active colours are set for all states of the palette, so the bar looks the same when the
    // window loses the focus.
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
    // The button lies on top of the bar, from 3840 to 4080 within 60 to 4110, so it has to be in
    // front to be seen and clicked.
    m_close->raise();
    connect(m_close, &QToolButton::clicked, this, [this] { m_editor.setChooserOpen(false); });

    // The two pages overlap; the one in front is the one seen.
    m_worksPage = new RecWorksChooser(this);
    placeTw(m_worksPage, 60, 360, 4035, 4095);
    connect(m_worksPage, &RecWorksChooser::listChanged, this, [this] {
        // OK and New serve both pages, so the works page may change them only while it is the one
        // in use.
        if (m_kind != QLatin1String("Works"))
            return;
        UpdateChooserOk();
        // A work is made for the chosen composer: New follows the choice.
        m_new->setEnabled(m_worksPage->hasComposer());
    });
    connect(m_worksPage, &RecWorksChooser::activated, this, [this] {
        if (m_ok->isVisible() && m_ok->isEnabled())
            ok();
    });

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
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { m_ok->setEnabled(true); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateChooserOk(); });
    RightDoubleClickIsAPress(*m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            ok();
    });
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        // Reports a tick the user sets. Those set by checkAll are held back here and reported once
        // at its end.
        if (column == 0 && !m_checkingAll && m_kind == QLatin1String("WksOnPfr"))
            emit checksChanged();
    });
    // A header sends sectionClicked only when its sections are clickable.
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_list, c); });

    m_checkAll = new QCheckBox(QStringLiteral("Check all"), this);
    m_checkAll->setObjectName(QStringLiteral("CheckMulti"));
    placeTw(m_checkAll, 120, 4530, 1575, 255);
    m_checkAll->hide();
    connect(m_checkAll, &QCheckBox::clicked, this, [this] { checkAll(); });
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
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (m_ok->isVisible() && m_ok->isEnabled())
                ok();
            // The key is used up even when OK is hidden or disabled, so Enter goes neither to the
            // list nor on to a default button of the window.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void RecChooser::openFor(const QString &kind)
{
    const KindInfo *info = kindInfo(kind);
    if (!info || info->itemKind == 0)
        return;
    // Composers and performers open with an empty search box; supports, sources and labels keep
    // the text typed before.
    if (info->clearSearch) {
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    // Must come before fill, which looks up what to load through m_kind.
    m_kind = kind;
    fill();
    showKind(kind, QString::fromLatin1(info->caption));
}

void RecChooser::openFilled(const QString &kind, const QString &caption)
{
    if (!kindInfo(kind))
        return;
    m_kind = kind;
    // A current row set by the caller is kept; only without one does the first row become current.
    if (m_list->topLevelItemCount() > 0 && !m_list->currentItem())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    showKind(kind, caption);
}

void RecChooser::showKind(const QString &kind, const QString &caption)
{
    // openFor and openFilled have both found the kind in the table before they call this, so the
    // pointer isn't tested again.
    const KindInfo *info = kindInfo(kind);
    m_bar->setText(caption);
    m_listPage->raise();
    // The artists tab may have disabled the list while it showed a performer's works; a newly
    // opened kind starts enabled.
    setListEnabled(true);
    m_list->setSelectionMode(info->multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_list->setHeaderHidden(info->header && !*info->header);
    if (info->header && *info->header)
        m_list->headerItem()->setText(0, QString::fromLatin1(info->header));
    m_search->setVisible(info->search);
    m_checkAll->setVisible(info->checks);
    m_new->setVisible(info->newButton);
    m_ok->setVisible(info->okButton);
    // Supports, sources and labels leave the focus where it is. For the other kinds the list takes
    // it, so the arrow keys and Enter work at once.
    if (info->itemKind != ItemKind::Support && info->itemKind != ItemKind::Source && info->itemKind != ItemKind::Label)
        m_list->setFocus();
    if (!info->checks)
        UpdateChooserOk();
    m_close->raise();
    m_editor.setChooserOpen(true);
}

void RecChooser::openWorks()
{
    // Set before UpdateChooserOk, which looks at the selection of the works page only for this
    // kind and at the shared list otherwise.
    m_kind = QStringLiteral("Works");
    m_bar->setText(QStringLiteral("  Composer works"));
    m_worksPage->raise();
    m_ok->show();
    m_checkAll->hide();
    UpdateChooserOk();
    m_new->show();
    m_new->setEnabled(m_worksPage->hasComposer());
    m_close->raise();
    m_editor.setChooserOpen(true);
}

void RecChooser::setCaption(const QString &caption)
{
    m_bar->setText(caption);
}

void RecChooser::fill()
{
    const KindInfo *info = kindInfo(m_kind);
    if (!info || info->itemKind == 0)
        return;
    try {
        CMIT cmit = ProgramItems();
        ElencoInLv(cmit, info->itemKind, *m_list);
    } catch (const std::exception &) {
        // A fill that fails partway leaves an empty list, not a part of the items.
        m_list->clear();
    }
    // As the list control of old: the first row added to an empty list ends up selected.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Loads the rows without opening the panel or changing its caption. Other kinds are ignored and
// leave m_kind as it was.
void RecChooser::fillArtists(const QString &kind)
{
    if (kind != QLatin1String("Cps") && kind != QLatin1String("Pfr"))
        return;
    m_kind = kind;
    fill();
}

void RecChooser::UpdateChooserOk()
{
    if (m_kind == QLatin1String("Works"))
        m_ok->setEnabled(LvHasSelection(m_worksPage->list()));
    else
        m_ok->setEnabled(LvHasSelection(*m_list));
}

void RecChooser::setNewEnabled(bool enabled)
{
    m_new->setEnabled(enabled);
}

void RecChooser::setListEnabled(bool enabled)
{
    m_list->setEnabled(enabled);
    m_checkAll->setEnabled(enabled);
}

// OK shows on tabs up to 2 and New on tabs up to 3. On tab 3 OK is thus hidden until openWorks
// shows it again. Tab 5 leaves whichever page is in front.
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

// Makes the first row with this id the only selected one. Without a match the selection stays as
// it was, so a caller that wants none then has to clear it first.
void RecChooser::selectId(qint32 id)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (qRound64(item->data(0, LvTagRole).toDouble()) == id) {
            m_list->clearSelection();
            m_list->setCurrentItem(item);
            item->setSelected(true);
            m_list->scrollToItem(item);
            return;
        }
    }
}

void RecChooser::search(const QString &text)
{
    const QString s = text.trimmed().toUpper();
    // Every text starts with an empty one, so a blank search would jump to the first row; it
    // leaves the selection alone instead.
    if (s.isEmpty())
        return;
    // The search leaves OK as it was, also where no row matches.
    const bool okEnabled = m_ok->isEnabled();
    // Moving the selection below runs UpdateChooserOk, which would switch OK on or off. The guard
    // puts the earlier state back on leaving, after those signals have run.
    const auto keepOk = qScopeGuard([this, okEnabled] { m_ok->setEnabled(okEnabled); });
    m_list->clearSelection();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (startsAsUpper(*item, s)) {
            m_list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
            m_list->scrollToItem(item);
            break;
        }
    }
}

void RecChooser::ok()
{
    const KindInfo *info = kindInfo(m_kind);
    if (m_kind == QLatin1String("Works")) {
        emit worksChosen();
        return;
    }
    // A ticked list has nothing to hand over here: its changes have already been reported one by
    // one through checksChanged.
    if (!info || info->checks)
        return;
    // Gathered by walking the rows, so the result follows the list from top to bottom;
    // selectedItems doesn't promise that order.
    QList<QTreeWidgetItem *> sel;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            sel << m_list->topLevelItem(i);
    // Sent even when no row is selected, unlike the single choice below. The rows still belong to
    // this list and go with its next fill, so a receiver has to copy what it needs, as
    // RecArtistsPage::addChosen does.
    if (info->multi) {
        emit chosenRows(m_kind, sel);
        return;
    }
    if (sel.isEmpty())
        return;
    const QTreeWidgetItem *item = sel.first();
    emit chosen(m_kind, qint32(qRound64(item->data(0, LvTagRole).toDouble())), item->text(0));
}

void RecChooser::addNew()
{
    if (m_kind == QLatin1String("Works")) {
        // Once a work has been made the focus moves to OK, so that it can be taken over with a key
        // press.
        if (m_worksPage->createWork())
            m_ok->setFocus();
        return;
    }
    const KindInfo *info = kindInfo(m_kind);
    if (!info || info->itemKind == 0 || !info->newButton)
        return;
    // An id below 1 means that no item was made. An exception is turned into 0 and so treated like
    // a cancelled editor.
    qint32 id = 0;
    try {
        id = ProgramItems().AggiungiItem(info->itemKind, false);
    } catch (const std::exception &) {
        id = 0;
    }
    // A cancelled composer or performer editor leaves no row selected; the other lists keep theirs.
    if (id < 1) {
        if (info->multi)
            m_list->clearSelection();
        return;
    }
    // The list is read again because the new item has no row in it yet.
    fill();
    // fill has just selected the first row. Cleared here, it can't be sent by ok() in place of the
    // new item if selectId finds no row for the id.
    m_list->clearSelection();
    selectId(id);
    m_list->setFocus();
    UpdateChooserOk();
    // A new composer or performer goes straight onto the recording.
    if (info->multi)
        ok();
}

void RecChooser::checkAll()
{
    // Without the flag each row whose tick changes would send its own checksChanged: up to 12
    // signals for 12 works instead of the one below.
    m_checkingAll = true;
    // The caption holds the state, not the box: "Check all" ticks the rows and turns into "Uncheck
    // all", which clears them the next time.
    const bool check = m_checkAll->text() == QLatin1String("Check all");
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    m_checkAll->setText(check ? QStringLiteral("Uncheck all") : QStringLiteral("Check all"));
    // The box serves as a button and goes back to empty after each click. setChecked doesn't send
    // clicked, so this doesn't start checkAll again.
    m_checkAll->setChecked(false);
    m_checkingAll = false;
    emit checksChanged();
}

} // namespace vl
