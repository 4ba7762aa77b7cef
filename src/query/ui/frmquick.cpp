/*
 * Lets the user pick a kind of card, type part of its name and choose one of the cards found. The
 * kinds fill the combo box on load; picking one empties the search box and the list, and the text
 * typed then decides whether a search may start. The search puts its rows into the list, and
 * opening a row stores its id, its text and the kind before the dialog is accepted. The caller
 * reads these values after the modal run has ended, when an id of 0 means that nothing was chosen.
 */
#include "query/ui/frmquick.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "items/ui/charmapbutton.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"
#include "query/quicksearch.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace vl {

frmQuick::frmQuick(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmQuick"), true)
{
    // The size comes first because the band and the character map button are placed from width().
    makeFixed(7695, 4905);
    setWindowTitle(QStringLiteral(" Quick search"));
    setHelpTopic(HelpContext::QuickSearch);

    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setGeometry(0, 0, width(), twipsToPx(700));

    auto *cmdChar = new CharMapButton(this);
    // Right-aligned where the band ends: the link's text is wider in our font than the designed box.
    const int charWidth = std::max(twipsToPx(1695), cmdChar->sizeHint().width());
    cmdChar->setGeometry(width() - charWidth - twipsToPx(60), twipsToPx(740), charWidth, twipsToPx(255));

    auto *label2 = new QLabel(QStringLiteral("Card type:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(twipsToPx(120), twipsToPx(840));
    label2->adjustSize();
    m_ic = new QComboBox(this);
    m_ic->setObjectName(QStringLiteral("IC"));
    m_ic->setEditable(false);
    m_ic->setGeometry(twipsToPx(120), twipsToPx(1080), twipsToPx(2580), twipsToPx(330));
    m_ic->setToolTip(QStringLiteral("Search in:"));
    // The activated signal comes only from a choice by the user, so filling the box in onLoad does
    // not run IC_Click. It also comes when the same kind is picked again, which empties the search
    // as well.
    connect(m_ic, &QComboBox::activated, this, [this] { IC_Click(); });

    auto *label1 = new QLabel(QStringLiteral("String:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(twipsToPx(3120), twipsToPx(840));
    label1->adjustSize();
    m_txtString = new QLineEdit(this);
    m_txtString->setObjectName(QStringLiteral("txtString"));
    m_txtString->setGeometry(twipsToPx(3120), twipsToPx(1095), twipsToPx(1080), twipsToPx(300));
    m_txtString->installEventFilter(this);
    connect(m_txtString, &QLineEdit::textChanged, this, [this] { EnableStartIfReady(); });

    m_cmdStart = new QPushButton(QStringLiteral("Start search"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    // In a dialog an auto-default button takes over Enter while it has the focus. With this off
    // here and on the three buttons below, OK stays the default button.
    m_cmdStart->setAutoDefault(false);
    m_cmdStart->setEnabled(false);
    m_cmdStart->setToolTip(QStringLiteral("Start search"));
    m_cmdStart->setGeometry(twipsToPx(4590), twipsToPx(1073), twipsToPx(1665), twipsToPx(345));
    connect(m_cmdStart, &QPushButton::clicked, this, [this] { StartSearch(); });

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame2"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setGeometry(twipsToPx(120), twipsToPx(1500), twipsToPx(6135), twipsToPx(3195));
    m_lv = new ItemListView(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->listModel()->setColumnCount(2);
    m_lv->header()->setStretchLastSection(true);
    m_lv->setColumnWidth(0, twipsToPx(5000));
    connect(m_lv, &ItemListView::openRequested, this, [this] { OpenChosenRow(); });

    const char *captions[3] = {"Cancel", "OK", "Help"};
    const int tops[3] = {3900, 3480, 4335};
    for (int i = 0; i < 3; ++i) {
        m_cmdArr[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_cmdArr[i]->setObjectName(QStringLiteral("cmdArr(%1)").arg(i));
        m_cmdArr[i]->setAutoDefault(false);
        m_cmdArr[i]->setGeometry(twipsToPx(6360), twipsToPx(tops[i]), twipsToPx(1125), twipsToPx(345));
    }
    m_cmdArr[1]->setDefault(true);
    m_cmdArr[1]->setEnabled(false);
    connect(m_cmdArr[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdArr[1], &QPushButton::clicked, this, [this] { OpenChosenRow(); });
    connect(m_cmdArr[2], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    // OK follows the selection. The "No match" row can be selected too, so an enabled OK does not
    // yet mean that there is a card to open.
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_cmdArr[1]->setEnabled(m_lv->hasSelection()); });

    setTabOrder(m_ic, m_txtString);
    setTabOrder(m_txtString, m_cmdStart);
    setTabOrder(m_cmdStart, m_lv);
    setTabOrder(m_lv, m_cmdArr[1]);
    setTabOrder(m_cmdArr[1], m_cmdArr[0]);
    setTabOrder(m_cmdArr[0], m_cmdArr[2]);
}

void frmQuick::onLoad()
{
    m_band->setIconKey(QStringLiteral("Card"));
    m_band->setTitle(QStringLiteral("Quick search for a card"));
    m_band->setHint(QStringLiteral("Select the card type and enter a search string (3 characters at least)."));
    // The position in the box is what StartSearch passes to QuickSearch, so the entries keep the
    // order of quickSearchKinds(). The key goes along as item data and becomes Tipo.
    for (const QuickSearchKind &k : quickSearchKinds())
        m_ic->addItem(IconRegistry::icon(ImageList::IL16, QString::fromLatin1(k.icon)), QString::fromLatin1(k.caption),
                      QString::fromLatin1(k.key));
    // A combo box selects the first item added to it. Going back to -1 keeps the search disabled
    // until the user has picked a kind.
    m_ic->setCurrentIndex(-1);
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), m_frame->width() - twipsToPx(60),
                      m_frame->height() - twipsToPx(170));
    m_ic->setFocus();
}

// The old rows must go when the kind changes: OpenChosenRow takes the kind from the box at the
// moment of opening, so an id found under the former kind would be returned with the new one.
void frmQuick::IC_Click()
{
    m_txtString->clear();
    m_txtString->setFocus();
    ItemListModel &model = *m_lv->listModel();
    model.clear();
    model.setHeaderText(0, {});
    model.setHeaderText(1, {});
    // Set directly, because a selection that is lost through a model reset emits no
    // selectionChanged.
    m_cmdArr[1]->setEnabled(false);
    EnableStartIfReady();
}

void frmQuick::EnableStartIfReady()
{
    // Spaces at the ends do not count: "  ab " is five characters long but only 2 after trimming,
    // so the button stays disabled, while "abc" enables it.
    m_cmdStart->setEnabled(m_txtString->text().trimmed().size() >= 3 && m_ic->currentIndex() >= 0);
}

void frmQuick::StartSearch()
{
    ItemListModel &model = *m_lv->listModel();
    // Emptied before the query runs, so that a failed search does not leave the rows of the
    // previous one on show.
    model.clear();
    QList<ItemListRow> rows;
    try {
        rows = QuickSearch(*Cn, m_ic->currentIndex(), m_txtString->text());
    } catch (const DbError &e) {
        // An empty list here would read as "nothing found".
        model.setHeaderText(0, {});
        msgBox(QStringLiteral("The search could not be run.\r\nDatabase error #%1: %2").arg(e.code()).arg(e.message()),
               MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // Counts the cards found. The "No match" row goes into the model only, so the header then
    // reads "Found 0 items".
    const int count = int(rows.size());
    if (rows.isEmpty()) {
        model.appendRow(ItemListRow{0, {QStringLiteral("No match")}, {}, QColor(255, 0, 0)});
    } else {
        // A recording's support may name an icon we do not have: the row goes without one.
        for (ItemListRow &r : rows) {
            if (!r.icon.isEmpty() && !IconRegistry::contains(ImageList::IL16, r.icon))
                r.icon.clear();
        }
        model.setRows(rows);
        m_lv->autoSizeColumns();
        m_lv->setToolTip(QStringLiteral("Double-Click to open."));
    }
    model.setHeaderText(0, QStringLiteral("Found %1 items").arg(count));
}

void frmQuick::OpenChosenRow()
{
    if (!m_lv->hasSelection())
        return;
    const ItemListRow &row = m_lv->listModel()->row(m_lv->selectionModel()->selectedRows().first().row());
    if (row.id == 0) // the "No match" row
        return;
    // The results are stored before accept() and nowhere else, so every other way of closing
    // leaves RetId at 0.
    m_retId = row.id;
    m_tipo = m_ic->currentData().toString();
    m_retString = row.text(0);
    accept();
}

// Enter in the search box starts the search instead of pressing the default OK button; returning
// true keeps the key from reaching the dialog. While the search is disabled, Enter takes its
// normal course.
bool frmQuick::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtString && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_cmdStart->isEnabled()) {
            StartSearch();
            return true;
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmQuick::keyPressEvent(QKeyEvent *event)
{
    // No button answers to Esc.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Esc; accepting the event here ends its handling and keeps the
        // dialog open.
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

// The dialog lives on the stack, so its id and kind are copied into the result before it is
// destroyed. After a cancel they are 0 and an empty string.
QuickSearchResult openQuickSearch(QWidget *owner)
{
    frmQuick dialog(owner);
    dialog.runModal();
    return QuickSearchResult{dialog.RetId(), dialog.Tipo()};
}

} // namespace vl
