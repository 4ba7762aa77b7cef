/*
 * Builds one host widget per panel in a stack, then routes events between the hosts' lists, the
 * card and the parts. A list's signal arrives with its CardList value, becomes a CardCommand in
 * listKey, and goes to the card's runCardCommand, or opens another card directly. Loading a panel
 * asks the parts first and falls back on the queries here for recordings and relations. Hosts,
 * captions and borders are indexed by host, while callers speak of panels, so HostOfPanel stands
 * between the two. The parts exist only after makeParts has run; before that the loops over them
 * do nothing.
 */
#include "card/ui/cardpanelhosts.h"

#include "card/recordingrows.h"
#include "card/relationrows.h"
#include "card/ui/cardlistview.h"
#include "card/ui/cardparts.h"
#include "card/ui/cardrecordingview.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitem.h"
#include "card/ui/frmitemparts.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/ui/splitter.h"
#include "core/ui/viewclicks.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTextBrowser>

// The card window's panel hosts, their lists' keys and buttons, and the parts that fill them.

namespace vl {

using namespace cardwin;

namespace {

// Host index of each panel (the tab order differs from the hosts' own).
constexpr std::array<int, CardPanelCount> HostOfPanel = {0, 4, 5, 3, 1, 2, 6};

} // namespace

// Hosts are made first, then the recording view inside host 3, and the signals last, because the
// final loop uses each list slot and the LvRec slots are filled by the recording view.
CardPanelHosts::CardPanelHosts(frmItem &card, qint32 id, std::optional<CardKind> kind)
    : m_card(card), m_id(id), m_kind(kind)
{
    m_hosts = new QStackedWidget(&card);
    m_hosts->setObjectName(QStringLiteral("picArr"));
    // These three tables are indexed by host. A null name means the host gets no caption, which
    // holds for host 3 alone, where the split view goes.
    const std::array<const char *, CardPanelCount> captionNames = {"lblCardTitle", "Label5", "Label6", nullptr,
                                                                   "Label1",       "Label3", "Label7"};
    const std::array<const char *, CardPanelCount> captionTexts = {"", "  Media files",  "  Web links", nullptr, "",
                                                                   "", "  Relationships"};
    // The entries for hosts 0 and 3 are placeholders that are not read, since those hosts get no
    // list here. LV1 therefore belongs to host 4, LV3 to host 5 and LV7 to host 6.
    const std::array<CardList, CardPanelCount> hostList = {CardList::LV1, CardList::LV5, CardList::LV6, CardList::LV1,
                                                           CardList::LV1, CardList::LV3, CardList::LV7};
    for (int h = 0; h < CardPanelCount; ++h) {
        auto *host = new QWidget(m_hosts);
        host->setObjectName(indexed("picArr", h));
        m_picArr[size_t(h)] = host;
        auto *border = plainLabel(host, indexed("shapeArr", h));
        border->setFrameShape(QFrame::Box);
        border->setFrameShadow(QFrame::Plain);
        m_shapeArr[size_t(h)] = border;
        if (captionNames[size_t(h)]) {
            CardLabel *caption = new CardLabel(host);
            caption->setObjectName(QString::fromLatin1(captionNames[size_t(h)]));
            caption->setFont(cardFont("Verdana", 9));
            caption->setText(QString::fromLatin1(captionTexts[size_t(h)]));
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_hostCaption[size_t(h)] = caption;
        }
        if (h == 0) {
            // The cast holds because host 0 has a caption name, and captions are created as
            // CardLabel although the array stores QLabel pointers.
            m_lblCardTitle = static_cast<CardLabel *>(m_hostCaption[0]);
            m_vbartb1 = new QTextBrowser(host);
            m_vbartb1->setObjectName(QStringLiteral("VBARTB1"));
            m_vbartb1->setOpenLinks(false);
            // Mouse and context menu events of a text view arrive at its viewport, so the filter
            // sits there and not on the browser itself.
            m_vbartb1->viewport()->installEventFilter(this);
            RightDoubleClickIsAPress(*m_vbartb1);
            connect(m_lblCardTitle, &CardLabel::doubleClicked, this, [this] {
                // A title that is empty or only blanks starts no rename.
                if (!m_lblCardTitle->text().trimmed().isEmpty())
                    skipFailingStep([this] { m_card.runCardCommand(CardCommandCall{CardCommand::Rename_Doc}); });
            });
        } else if (h != 3) {
            const CardList which = hostList[size_t(h)];
            auto *lv = new CardListView(host);
            m_lists[size_t(which)] = lv;
        }
        m_hosts->addWidget(host);
        // The filter lets eventFilter see the host's resize and lay out its contents, as no Qt
        // layout manages them.
        host->installEventFilter(this);
    }
    const std::array<const char *, CardListCount> listNames = {"LV1",      "LV3",      "LV5",      "LV6",     "LV7",
                                                               "LvRec(0)", "LvRec(1)", "LvRec(2)", "LvRec(3)"};

    // The view's lists 0 to 3 take the slots from LvRec0 on, so the LvRec values must stay
    // consecutive in CardList.
    m_recording = new CardRecordingView(m_picArr[3]);
    for (int i = 0; i < 4; ++i)
        m_lists[size_t(CardList::LvRec0) + size_t(i)] = m_recording->list(i);

    // The index doubles as the CardList value, so listNames has to follow the order of that enum.
    // Each lambda captures its own copy of which, so one set of handlers can tell the lists apart.
    for (int k = 0; k < CardListCount; ++k) {
        CardListView *lv = m_lists[size_t(k)];
        const auto which = CardList(k);
        lv->setObjectName(QString::fromLatin1(listNames[size_t(k)]));
        connect(lv, &CardListView::keyCommand, this, [this, which](int key) { listKey(which, key); });
        connect(lv, &CardListView::rowDoubleClicked, this, [this, which] { listDoubleClick(which); });
        connect(lv, &CardListView::rightButtonPressed, this, [this, which] { listRightButton(which); });
    }
}

CardPanelHosts::~CardPanelHosts() = default;

QWidget *CardPanelHosts::panelHost(CardPanel panel) const
{
    // The panel's number picks the host: panel 1 gives host 4, which holds LV1, and panel 4 gives
    // host 1, which holds LV5.
    return m_picArr[size_t(HostOfPanel[size_t(static_cast<int>(panel))])];
}

// ---- Lists and colours ----

void CardPanelHosts::SetListColumns()
{
    for (int k = 0; k < CardListCount; ++k) {
        CardListView *lv = m_lists[size_t(k)];
        // The vl:: prefix is needed: inside this method the plain name finds the member, which
        // hides the free function that describes the columns.
        const CardListSetup setup = vl::SetListColumns(CardList(k));
        ItemListModel *m = lv->listModel();
        m->setColumnCount(int(setup.columns.size()));
        for (int c = 0; c < setup.columns.size(); ++c) {
            const CardListColumn &col = setup.columns.at(c);
            m->setHeaderText(c, col.header);
            // A width of zero or less leaves the column at the width it has.
            if (col.widthTwips > 0)
                lv->setColumnWidth(c, px(col.widthTwips));
        }
        lv->header()->setVisible(setup.headersShown);
        lv->setHeaderSortEnabled(setup.headersShown);
        lv->setSelectionMode(setup.multiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
        // Stretching is switched off for each list here and on again below for the three that need
        // it, so those calls must stay after the loop.
        lv->header()->setStretchLastSection(false);
        // A list without pictures keeps no room for them.
        if (!setup.smallIcons)
            lv->setIconSize(QSize(0, 0));
    }
    // The single-column lists fill their width (Form_Resize keeps them so).
    list(CardList::LV6)->header()->setStretchLastSection(true);
    list(CardList::LV7)->header()->setStretchLastSection(true);
    list(CardList::LvRec1)->header()->setStretchLastSection(true);
}

void CardPanelHosts::setColors(const CardColors &c)
{
    for (QLabel *l : m_hostCaption)
        setControlColors(l, c.HC);
    // The recording view's own labels and tabs are not among the host captions, so it is handed
    // the same colours to apply.
    m_recording->setColors(c);
    setControlColors(m_lblCardTitle, {}, c.FC);
    for (QLabel *l : m_hostCaption)
        setControlColors(l, {}, c.FC);
}

// ---- Layout ----

void CardPanelHosts::resizeHosts()
{
    // A stacked widget sizes only its current page. Resizing the others too means each gets its
    // resize event, at the latest when it is shown, and eventFilter then lays it out for the new
    // size.
    for (QWidget *host : m_picArr)
        host->resize(m_hosts->size());
}

bool CardPanelHosts::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes are only observed: the event still goes on to the host, whose index is found by
    // comparing pointers.
    if (event->type() == QEvent::Resize) {
        for (int h = 0; h < CardPanelCount; ++h)
            if (watched == m_picArr[size_t(h)])
                skipFailingStep([this, h] { layoutHost(h); });
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_vbartb1->viewport()) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            IMainWindow *mw = mainWindow();
            // The popup call is made even without a main window; the pointer is tested inside the
            // lambda, so the enabling and showing are what drop out.
            RunCardPopup(m_card,
                         [mw] {
                             if (mw) {
                                 mw->EnableMnuCard();
                                 mw->ShowCardPopup(CardMenu::CardDoc);
                             }
                         },
                         {CardCommand::New_Doc, CardCommand::Edit_Doc});
            // Returning true ends the press here, so the text view does not handle it as well.
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && watched == m_vbartb1->viewport()) {
        // The card's own popup came up on the press: the text view's stock menu does not follow it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CardPanelHosts::layoutHost(int host)
{
    // Sizes are computed in twips. For a host of 6000 by 4000, the border gets 5980 by 3980, the
    // caption 5940 by 300 at 30, 30, and the content starts at y 330 with a height of 4000 - 330 -
    // 60 = 3610.
    QWidget *h = m_picArr[size_t(host)];
    const int w = pxToTwips(h->width());
    const int ht = pxToTwips(h->height());
    setGeometryTwips(m_shapeArr[size_t(host)], 0, 0, w - 20, ht - 20);
    // The split view fills its host inside the border and must return here, since this host has
    // neither a caption nor a single list to place.
    if (host == 3) {
        setGeometryTwips(m_recording->splitter(), 30, 30, w - 60, ht - 60);
        return;
    }
    QLabel *caption = m_hostCaption[size_t(host)];
    setGeometryTwips(caption, 30, 30, w - 60, 300);
    const int y = 300 + 30;
    QWidget *content = host == 0 ? static_cast<QWidget *>(m_vbartb1) : nullptr;
    // The list is found by its parent widget. Hosts other than 0 and 3 hold exactly one list as a
    // direct child, so content is set when the loop ends.
    if (!content)
        for (CardListView *lv : m_lists)
            if (lv->parentWidget() == h)
                content = lv;
    setGeometryTwips(content, 30, y, w - 60, ht - y - 60);
    // The border covers nearly the whole host, so it stays beneath the caption and content; on top
    // it would take their mouse presses.
    m_shapeArr[size_t(host)]->lower();
}

// ---- The panel in front ----

void CardPanelHosts::showPanel(CardPanel panel)
{
    // The Status is set along with the page, so a panel brought forward by another route would
    // leave the old key in place.
    m_hosts->setCurrentWidget(panelHost(panel));
    m_status = cardPanelKey(panel);
}

void CardPanelHosts::loadPanel(CardPanel panel)
{
    // Parts are asked in order until one returns true. An exception out of fillPanel skips the
    // assignment, so filled stays false.
    bool filled = false;
    for (auto &part : m_parts)
        if (!filled)
            skipFailingStep([&] { filled = part->fillPanel(panel); });
    // The fallback needs a known kind and an open connection. Panels other than Rec and Rel have
    // no loader here and are shown as they stand.
    if (!filled && m_kind && Cn) {
        if (panel == CardPanel::Rec) {
            ItemListModel *m = list(CardList::LV3)->listModel();
            const QList<ItemListRow> rows = RecordingRows(*Cn, m_id, *m_kind);
            // A fill with rows shows them in the query's order, whatever a header click sorted before.
            if (!rows.isEmpty())
                m->clearSort();
            m->setRows(rows);
            m->setHeaderText(0, RecordingsHeader(rows.size()));
        } else if (panel == CardPanel::Rel) {
            ItemListModel *m = list(CardList::LV7)->listModel();
            QList<ItemListRow> rows;
            // The rows are declared outside the guarded step, so they stay empty if the query
            // throws there.
            skipFailingStep([&] { rows = RelationRows(*Cn, m_id, *m_kind); });
            m->setRows(rows);
            m->setHeaderText(0, RelationsHeader(m->rowCount()));
        }
    }
    showPanel(panel);
}

void CardPanelHosts::GoToRelationCard()
{
    // The tag carries both the related item's id and its kind, as in "12#Cps"; an empty one means
    // no row is selected and nothing opens.
    const QString tag = list(CardList::LV7)->selectedTag();
    if (!tag.isEmpty())
        OpenCard(qint32(KeyNumber(tag)), TipoFromKey(tag));
}

// ---- Lists' keys and buttons ----

void CardPanelHosts::listKey(CardList which, int key)
{
    // Works out which command a key starts on a list. An unset command at the end means the key
    // does nothing there, and LV3 returns early because it opens a card itself. CardListView sends
    // only Return, F2 and Delete, so a final else stands for Delete.
    CardListView *lv = list(which);
    const bool rows = lv->count() > 0;
    std::optional<CardCommand> command;
    switch (which) {
    case CardList::LV1:
        // On an empty works list no key has an effect, whereas F2 on the media and web lists still
        // adds an entry.
        if (!rows)
            return;
        command = key == Qt::Key_Return ? CardCommand::ShowWorkAsCard
                : key == Qt::Key_F2     ? CardCommand::Edit_Work
                                        : CardCommand::Remove_Work;
        break;
    case CardList::LV3:
        // Enter and F2 both open the recording's card. The tag here is a bare number, so toInt
        // reads it and the kind is given as a literal.
        if (key != Qt::Key_Delete && lv->hasSelection())
            OpenCard(lv->selectedTag().toInt(), QStringLiteral("Rec"));
        return;
    case CardList::LV5:
    case CardList::LV6: {
        // Enter opens; F2 edits a row, or adds to an empty list; Delete removes rows.
        using C = CardCommand;
        const bool media = which == CardList::LV5;
        if (key == Qt::Key_Return)
            command = media ? C::OpenMediaFile : C::OpenWeb;
        else if (key == Qt::Key_F2)
            command = rows ? (media ? C::Update_Media : C::Edit_Web) : (media ? C::ImportMediaFromFile : C::New_Web);
        else if (rows)
            command = media ? C::Remove_Media : C::Remove_Web;
        break;
    }
    // Delete is left without a command on the relations list.
    case CardList::LV7:
        if (key == Qt::Key_Return)
            command = CardCommand::GoToRelationCard;
        else if (key == Qt::Key_F2)
            command = CardCommand::Manage_Relations;
        break;
    default: // the recording contents lists
        if (key != Qt::Key_Delete)
            command = CardCommand::ModificaItem;
    }
    if (command)
        skipFailingStep([this, command] { m_card.runCardCommand(CardCommandCall{*command}); });
}

void CardPanelHosts::listDoubleClick(CardList which)
{
    switch (which) {
    case CardList::LV1:
    case CardList::LV7:
    case CardList::LV5:
    case CardList::LV6:
        listKey(which, Qt::Key_Return);
        break;
    // For these lists F2 and Enter lead to the same result in listKey, so a double click matches
    // either key.
    default: // LV3 and the recording contents lists: as F2
        listKey(which, Qt::Key_F2);
    }
}

void CardPanelHosts::listRightButton(CardList which)
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    // The recording contents menu is the starting value, so the four LvRec lists need no case of
    // their own and end in the default branch.
    CardMenu menu = CardMenu::CardRecContents;
    switch (which) {
    case CardList::LV1: {
        // The works list goes through RunCardPopup with a set of commands, while the other lists
        // show their menu directly. The earlier return on a null main window covers this lambda,
        // which uses the pointer untested.
        RunCardPopup(m_card,
                     [mw] {
                         mw->EnableMnuCard();
                         mw->ShowCardPopup(CardMenu::CardComp);
                     },
                     {CardCommand::Manage_Catalog, CardCommand::Edit_Work, CardCommand::New_Work});
        return;
    }
    case CardList::LV3:
        menu = CardMenu::CardRec;
        break;
    case CardList::LV5:
        menu = CardMenu::CardMedia;
        break;
    case CardList::LV6:
        menu = CardMenu::CardWeb;
        break;
    case CardList::LV7:
        menu = CardMenu::CardRel;
        break;
    default:
        break;
    }
    skipFailingStep([mw, menu] {
        mw->EnableMnuCard();
        mw->ShowCardPopup(menu);
    });
}

// ---- Parts ----

void CardPanelHosts::makeParts()
{
    // Assigning the new list destroys parts from an earlier call, so pointers to them must not be
    // kept across it.
    m_parts = makeCardParts(m_card);
}

void CardPanelHosts::loadParts(CardLoadStep step)
{
    // Each part loads in a step of its own, so the loop treats them independently, in the order
    // the factories were installed.
    for (auto &part : m_parts)
        skipFailingStep([&part, step] { part->load(step); });
}

void CardPanelHosts::LoadCompositions()
{
    // Stops at the first part that fills the works panel and leaves the panel in front unchanged.
    // Unlike loadPanel, it has no guarded step, so an exception reaches the caller.
    for (auto &part : m_parts)
        if (part->fillPanel(CardPanel::Comp))
            return;
}

bool CardPanelHosts::runPartCommand(const CardCommandCall &call)
{
    // The first part to return true ends the search, so when two could take a command the earlier
    // one gets it. False means no part took it, which includes a card without parts.
    for (auto &part : m_parts)
        if (part->runCardCommand(call))
            return true;
    return false;
}

void CardPanelHosts::addToState(CardState &state) const
{
    // The parts write to one shared state in turn, so a later part can change what an earlier one
    // set.
    for (const auto &part : m_parts)
        part->addToState(state);
}

void CardPanelHosts::sidePanelResized()
{
    for (auto &part : m_parts)
        skipFailingStep([&part] { part->sidePanelResized(); });
}

void CardPanelHosts::closing()
{
    // The parts are told about closing but not destroyed here; they live until m_parts is replaced
    // or this object goes.
    for (auto &part : m_parts)
        skipFailingStep([&part] { part->closing(); });
}

bool CardPanelHosts::Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text)
{
    // The first part that implements IRtbSaveTarget decides the result. Its false is returned as
    // it is, without trying a later part, and so looks the same to the caller as having no such
    // part.
    for (auto &part : m_parts)
        if (auto *target = dynamic_cast<IRtbSaveTarget *>(part.get()))
            return target->Save_Doc(bNewDoc, sTitle, text);
    return false;
}

} // namespace vl
