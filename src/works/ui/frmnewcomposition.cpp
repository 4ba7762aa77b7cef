/*
 * Builds and drives the tabbed work editor: the constructor creates the widgets, onLoad fills
 * them, and the rest decides when edits are stored, dropped or must be settled first. The enabled
 * state of m_save doubles as the pending-changes flag. RefreshApplyState sets it after field,
 * description and personage edits; the tab handler and CloseEditor read it. m_currentTab, counted
 * from 1, picks what ApplyTab and CancelTab act on. IdCps and IdWork must be set before onLoad
 * runs.
 */
#include "works/ui/frmnewcomposition.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "core/ui/savechangesquestion.h"
#include "core/ui/viewclicks.h"
#include "items/ui/charmapbutton.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>

namespace vl {

namespace {

constexpr int BandHeight = 800;

// Positions and widths are in twips. Qt makes push buttons in a dialog auto-default, so a focused
// one would take Enter; switching that off leaves Enter to the default button, which the
// constructor sets to cmdSave.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width = 1215)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(375));
    return b;
}

} // namespace

frmNewComposition::frmNewComposition(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmNewComposition"), true)
{
    makeFixed(7665, 6000);
    setHelpTopic(HelpContext::WorkEditor);
    m_band = new HeaderBand(this);

    // The tabs are added before currentChanged is connected further down. QTabBar selects the
    // first added tab by itself, and the handler would then read m_save, which does not exist yet.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TS"));
    for (const char *caption : {"Work", "Description", "Personages"})
        m_tabs->addTab(QLatin1String(caption));
    m_tabs->move(twipsToPx(100), twipsToPx(BandHeight + 100));
    auto *chars = new CharMapButton(this);
    chars->setGeometry(twipsToPx(5600), twipsToPx(BandHeight + 120), twipsToPx(1900), twipsToPx(300));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_pages->setFrameShape(QFrame::StyledPanel);
    m_pages->setGeometry(twipsToPx(100), twipsToPx(BandHeight + 460), twipsToPx(7465), twipsToPx(4120));

    // Work tab
    auto *work = new QWidget;
    work->setObjectName(QStringLiteral("Frame(1)"));
    const int labelW = 1380, fieldL = 1560, fullW = 5300, plusL = fieldL + fullW + 60;
    auto row = [&](int y, const QString &caption) {
        auto *l = new QLabel(caption, work);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(twipsToPx(60), twipsToPx(y), twipsToPx(labelW), twipsToPx(315));
        return l;
    };
    row(200, QStringLiteral("Composer:"));
    m_cps = new QLineEdit(work);
    m_cps->setObjectName(QStringLiteral("txtCps"));
    m_cps->setReadOnly(true);
    m_cps->setFocusPolicy(Qt::NoFocus);
    m_cps->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 0); color: black; }"));
    m_cps->setGeometry(twipsToPx(fieldL), twipsToPx(200), twipsToPx(fullW), twipsToPx(315));
    const int lengths[4] = {250, 250, 50, 10};
    // The index fixes the meaning of a box throughout the class: m_txt holds title, sub title,
    // number and year; m_cbo holds main work, catalog genre, global genre and key. The signals are
    // connected before m_save exists, which works because no text or selection changes until
    // onLoad.
    for (int i = 0; i < 4; ++i) {
        m_txt[size_t(i)] = new QLineEdit(work);
        m_txt[size_t(i)]->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        m_txt[size_t(i)]->setMaxLength(lengths[i]);
        connect(m_txt[size_t(i)], &QLineEdit::textChanged, this, [this] { RefreshApplyState(); });
        m_cbo[size_t(i)] = new QComboBox(work);
        m_cbo[size_t(i)]->setObjectName(QStringLiteral("cboArr(%1)").arg(i));
        m_cbo[size_t(i)]->installEventFilter(this);
        connect(m_cbo[size_t(i)], &QComboBox::currentIndexChanged, this, [this] { RefreshApplyState(); });
    }
    row(650, QStringLiteral("Title:"));
    m_txt[0]->setGeometry(twipsToPx(fieldL), twipsToPx(650), twipsToPx(fullW), twipsToPx(315));
    row(1100, QStringLiteral("Sub title:"));
    m_txt[1]->setGeometry(twipsToPx(fieldL), twipsToPx(1100), twipsToPx(fullW), twipsToPx(315));
    row(1550, QStringLiteral("Main work:"));
    m_cbo[0]->setGeometry(twipsToPx(fieldL), twipsToPx(1550), twipsToPx(fullW), twipsToPx(315));
    m_nbrLabel = row(2000, QStringLiteral("Opus:"));
    m_nbrLabel->setObjectName(QStringLiteral("lblNbr"));
    m_txt[2]->setGeometry(twipsToPx(fieldL), twipsToPx(2000), twipsToPx(1800), twipsToPx(315));
    auto *key = new QLabel(QStringLiteral("Key:"), work);
    key->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    key->setGeometry(twipsToPx(3500), twipsToPx(2000), twipsToPx(700), twipsToPx(315));
    m_cbo[3]->setGeometry(twipsToPx(4300), twipsToPx(2000), twipsToPx(2560), twipsToPx(315));
    row(2450, QStringLiteral("Year:"));
    m_txt[3]->setGeometry(twipsToPx(fieldL), twipsToPx(2450), twipsToPx(1000), twipsToPx(315));
    row(2900, QStringLiteral("Catalog genre:"));
    m_cbo[1]->setGeometry(twipsToPx(fieldL), twipsToPx(2900), twipsToPx(fullW), twipsToPx(315));
    row(3350, QStringLiteral("Global genre:"));
    m_cbo[2]->setGeometry(twipsToPx(fieldL), twipsToPx(3350), twipsToPx(fullW), twipsToPx(315));
    // The order follows the m_cbo index, so the click handler can pass 0 or 1 to AddComposerEntry
    // and send 2 to AddGlobalGenre. The second value is the top of the row: 1550 - 15 puts the
    // first button at 1535.
    const std::array<std::pair<const char *, int>, 3> pluses = {
        {{"cmdNewMainWork", 1550}, {"cmdNewCatGen", 2900}, {"cmdNewGloGen", 3350}}};
    for (int i = 0; i < 3; ++i) {
        auto *b = button(work, QLatin1String(pluses[size_t(i)].first), QStringLiteral("+"), plusL,
                         pluses[size_t(i)].second - 15, 345);
        connect(b, &QPushButton::clicked, this, [this, i] { i == 2 ? AddGlobalGenre() : AddComposerEntry(i); });
    }
    setTabOrder(m_txt[0], m_txt[1]);
    setTabOrder(m_txt[1], m_cbo[0]);
    setTabOrder(m_cbo[0], m_txt[2]);
    setTabOrder(m_txt[2], m_cbo[3]);
    setTabOrder(m_cbo[3], m_txt[3]);
    setTabOrder(m_txt[3], m_cbo[1]);
    setTabOrder(m_cbo[1], m_cbo[2]);
    m_pages->addWidget(work);

    // Description tab
    auto *descr = new QWidget;
    descr->setObjectName(QStringLiteral("Frame(2)"));
    m_rtb = new QTextEdit(descr);
    m_rtb->setObjectName(QStringLiteral("RTBComp"));
    m_rtb->setReadOnly(true);
    m_rtb->setGeometry(twipsToPx(120), twipsToPx(120), twipsToPx(5800), twipsToPx(3850));
    m_descrNew = button(descr, QStringLiteral("cmdDescrNew"), QStringLiteral("Add new"), 6080, 120);
    m_descrEdit = button(descr, QStringLiteral("cmdDescrEdit"), QStringLiteral("Edit"), 6080, 570);
    m_descrRemove = button(descr, QStringLiteral("cmdDescrRemove"), QStringLiteral("Remove"), 6080, 1020);
    connect(m_descrNew, &QPushButton::clicked, this, [this] { NewDescription(); });
    connect(m_descrEdit, &QPushButton::clicked, this, [this] { EditDescription(); });
    connect(m_descrRemove, &QPushButton::clicked, this, [this] { RemoveDescription(); });
    m_pages->addWidget(descr);

    // Personages tab
    auto *pers = new QWidget;
    pers->setObjectName(QStringLiteral("Frame(3)"));
    m_pers = new QListWidget(pers);
    m_pers->setObjectName(QStringLiteral("LV"));
    m_pers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pers->setSortingEnabled(true);
    m_pers->setGeometry(twipsToPx(120), twipsToPx(120), twipsToPx(5800), twipsToPx(3850));
    m_pers->installEventFilter(this);
    RightDoubleClickIsAPress(*m_pers);
    connect(m_pers, &QListWidget::itemDoubleClicked, this, [this] { AddPersonage(); });
    auto *persNew = button(pers, QStringLiteral("cmdPersNew"), QStringLiteral("Add new"), 6080, 120);
    m_persEdit = button(pers, QStringLiteral("cmdPersEdit"), QStringLiteral("Edit"), 6080, 570);
    m_persRemove = button(pers, QStringLiteral("cmdPersRemove"), QStringLiteral("Remove"), 6080, 1020);
    auto *persImport = button(pers, QStringLiteral("cmdPersImport"), QStringLiteral("Load from file"), 6080, 1470);
    connect(persNew, &QPushButton::clicked, this, [this] { AddPersonage(); });
    connect(m_persEdit, &QPushButton::clicked, this, [this] { RenamePersonage(); });
    connect(m_persRemove, &QPushButton::clicked, this, [this] { RemovePersonages(); });
    connect(persImport, &QPushButton::clicked, this, [this] { ImportPersonagesFromFile(); });
    m_pages->addWidget(pers);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (m_switching)
            return;
        // A new work, or one with pending changes, keeps its tab.
        if (IdWork == 0 || m_save->isEnabled()) {
            // Setting the index back emits currentChanged again, and m_switching makes that nested
            // call return at once. The bar counts from 0 and m_currentTab from 1: a click on
            // Personages from the first tab arrives with i = 2 and is put back to index 0.
            m_switching = true;
            m_tabs->setCurrentIndex(m_currentTab - 1);
            m_switching = false;
            return;
        }
        ShowTab(i + 1);
    });

    // The pages end at 1260 + 4120 = 5380 and this row runs from 5550 to 5925, inside the dialog
    // height of 6000.
    const int buttonsTop = 5550;
    m_save = button(this, QStringLiteral("cmdSave"), QStringLiteral("Apply"), 2880, buttonsTop);
    m_cancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 4170, buttonsTop);
    auto *close = button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"), 5460, buttonsTop);
    auto *help = button(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), 6750, buttonsTop, 815);
    m_save->setDefault(true);
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { ApplyTab(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelTab(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
}

// FillLists must come before ReadWork, because SelectById looks up the work's ids among the
// entries already in the lists. On the first load m_currentTab is still 0, so the signals raised
// by the filling take the default branch of RefreshApplyState and leave Apply disabled.
void frmNewComposition::onLoad()
{
    setWindowTitle(IdWork != 0 ? QStringLiteral(" Edit work") : QStringLiteral(" New work"));
    FillLists();
    LoadPersonageList();
    ReadWork();
    // ReadWork returns early for a new work, so the description box and its buttons are set up
    // here. The global genre starts at the position CloseEditor remembered; the count check covers
    // a list that has become shorter.
    if (IdWork == 0) {
        LoadDescription();
        if (RuntimeSettings.WorkComboIndex != -1 && RuntimeSettings.WorkComboIndex < m_cbo[2]->count())
            m_cbo[2]->setCurrentIndex(RuntimeSettings.WorkComboIndex);
    }
    try {
        m_nbrLabel->setText(GetCatAcr(*Cn, IdCps) + QLatin1Char(':'));
    } catch (const std::exception &) {
        m_nbrLabel->setText(QStringLiteral("Opus:"));
    }
    // This emits nothing when index 0 is already current, so ShowTab is called directly to set
    // m_currentTab, the page and the band.
    m_tabs->setCurrentIndex(0);
    ShowTab(1);
    m_txt[0]->setFocus();
}

// ---- tabs and buttons ---------------------------------------------------------------------------------------

void frmNewComposition::ShowTab(int index)
{
    // The index counts from 1 and must stay within 1 to 3, since it is used unchecked on these
    // arrays. Bar index 2 arrives as 3 and gives page 2 with the icon Pers.
    static const char *const icons[] = {"Work", "Descr", "Pers"};
    static const char *const titles[] = {"Work specifications", "Work description", "Personages on work"};
    static const char *const hints[] = {"At least you must insert the work title.",
                                        "Optionally, you may add here lyrics or description.",
                                        "The work have personages (e.a. a lyric opera)."};
    m_pages->setCurrentIndex(index - 1);
    m_currentTab = index;
    m_band->setIconKey(QLatin1String(icons[index - 1]));
    m_band->setTitle(QLatin1String(titles[index - 1]));
    m_band->setHint(QLatin1String(hints[index - 1]));
}

// Sets Apply and Cancel alike, by whether the shown tab has something to store. A new work needs
// just a title, an existing one also a difference from the values last read; the description goes
// by its two flags, the personages by a comparison with the stored list.
void frmNewComposition::RefreshApplyState()
{
    bool on = m_save->isEnabled();
    switch (m_currentTab) {
    case 1:
        on = WorkData::HasTitle(m_txt[0]->text()) && (IdWork == 0 || WorkFieldsChanged());
        break;
    case 2:
        on = m_descrChanged || m_descrRemoved;
        break;
    case 3:
        on = WorkData::PersonagesChanged(m_storedPers, ListedPersonages());
        break;
    default:
        break;
    }
    m_save->setEnabled(on);
    m_cancel->setEnabled(on);
}

// Returns true when the shown tab was stored. CloseEditor hands this result to the save question,
// so false must mean that the changes are still pending.
bool frmNewComposition::ApplyTab()
{
    bool stored = false;
    switch (m_currentTab) {
    case 1:
        stored = SaveWork();
        break;
    case 2:
        stored = SaveDescription();
        if (stored) {
            // The flags go first, because LoadDescription ends in RefreshDescriptionButtons, which
            // keeps the three buttons disabled while either flag is set.
            m_descrChanged = m_descrRemoved = false;
            LoadDescription();
        }
        break;
    case 3:
        stored = SavePersonages();
        break;
    default:
        break;
    }
    // A failed save stays pending.
    if (stored)
        RefreshApplyState();
    return stored;
}

// Returns to the stored state by reading it again; a new work has nothing stored, so its fields
// are cleared instead.
void frmNewComposition::CancelTab()
{
    switch (m_currentTab) {
    case 1:
        if (IdWork != 0)
            ReadWork();
        else
            ClearWorkFields();
        break;
    case 2:
        m_descrChanged = m_descrRemoved = false;
        LoadDescription();
        break;
    case 3:
        LoadPersonageList();
        break;
    default:
        break;
    }
    RefreshApplyState();
}

bool frmNewComposition::CloseEditor()
{
    // A save that fails keeps the editor open with its changes.
    if (m_save->isEnabled()
        && !AskToSaveChanges(QStringLiteral("Do you want to save the current changes?"), QString(),
                             MsgIcon::Information, [this] { return ApplyTab(); }))
        return false;
    // IsChanged is set by SaveWork alone, so after storing just a description or personages the
    // caller also gets 0.
    if (!IsChanged)
        IdWork = 0;
    RuntimeSettings.WorkComboIndex = qint16(m_cbo[2]->currentIndex());
    return true;
}

// Once CloseEditor has agreed, m_closing sends later calls straight to the base class, so the user
// is not asked twice. A refusal returns before the base call and the dialog stays open.
void frmNewComposition::done(int result)
{
    if (!m_closing) {
        if (!CloseEditor())
            return;
        m_closing = true;
    }
    PlacedDialog::done(result);
}

// Gives Enter the same effect on the first three lists as their plus buttons. Returning true stops
// the key; otherwise it could travel on to the dialog and press the default button, Apply.
bool frmNewComposition::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        for (int i = 0; i < 3; ++i) {
            if (watched == m_cbo[size_t(i)] && enter) {
                i == 2 ? AddGlobalGenre() : AddComposerEntry(i);
                return true;
            }
        }
        // The key list has no add function, so Enter is swallowed for the same reason.
        if (watched == m_cbo[3] && enter)
            return true;
        if (watched == m_pers) {
            if (enter)
                AddPersonage();
            else if (key == Qt::Key_F2)
                RenamePersonage();
            else if (key == Qt::Key_Delete)
                RemovePersonages();
            else
                return PlacedDialog::eventFilter(watched, event);
            return true;
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

} // namespace vl
