#include "works/ui/frmnewcomposition.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "core/windowplacement.h"
#include "items/cmit.h"
#include "items/savefailure.h"
#include "items/ui/charmapbutton.h"
#include "platform/iinteractive.h"
#include "platform/richtext.h"
#include "platform/twips.h"
#include "winutil/clscommondialog.h"
#include "works/ui/frmimportpers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <stdexcept>

namespace vl {

namespace {

constexpr int BandHeight = 800;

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
            m_switching = true;
            m_tabs->setCurrentIndex(m_currentTab - 1);
            m_switching = false;
            return;
        }
        ShowTab(i + 1);
    });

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

void frmNewComposition::onLoad()
{
    setWindowTitle(IdWork != 0 ? QStringLiteral(" Edit work") : QStringLiteral(" New work"));
    FillLists();
    LoadPersonageList();
    ReadWork();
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
    m_tabs->setCurrentIndex(0);
    ShowTab(1);
    m_txt[0]->setFocus();
}

// ---- Work tab ---------------------------------------------------------------------------------------------

void frmNewComposition::FillLists()
{
    auto fill = [](QComboBox *box, const QList<NamedId> &entries) {
        box->clear();
        for (const NamedId &e : entries)
            box->addItem(e.name, e.id);
        box->setCurrentIndex(-1);
    };
    try {
        m_cps->setText(WorkData::ComposerHeader(*Cn, IdCps));
        fill(m_cbo[0], WorkData::MainWorks(*Cn, IdCps));
        fill(m_cbo[1], WorkData::CatalogGenres(*Cn, IdCps));
        QList<NamedId> genres;
        for (const ItemComboEntry &e : CMIT().ElencoInComboEntries(5))
            genres << NamedId{e.id, e.text};
        fill(m_cbo[2], genres);
    } catch (const std::exception &) {
        // A list whose query failed stays empty.
    }
    QList<NamedId> keys;
    for (int i = 0; i < WKeyNames.size(); ++i)
        keys << NamedId{i + 1, WKeyNames.at(i)};
    fill(m_cbo[3], keys);
}

void frmNewComposition::ReadWork()
{
    if (IdWork == 0)
        return;
    try {
        if (const auto f = WorkData::LoadWork(*Cn, IdWork))
            m_held = *f;
    } catch (const std::exception &) {
        return;
    }
    const std::array<QString, 4> texts = {m_held.title, m_held.subTitle, m_held.number, m_held.year};
    for (size_t i = 0; i < 4; ++i) {
        m_txt[i]->setText(texts[i]);
        m_txtTag[i] = texts[i];
    }
    SelectById(m_cbo[0], m_held.mainWorkId);
    SelectById(m_cbo[1], m_held.cpsGenreId);
    SelectById(m_cbo[2], m_held.genreId);
    SelectById(m_cbo[3], m_held.keyId);
    LoadDescription();
}

void frmNewComposition::SelectById(QComboBox *list, qint32 id)
{
    const size_t i = size_t(std::find(m_cbo.begin(), m_cbo.end(), list) - m_cbo.begin());
    if (id == 0) {
        list->setCurrentIndex(-1);
        m_cboTag[i].clear();
        return;
    }
    const int at = list->findData(id);
    if (at < 0) {
        list->setCurrentIndex(-1);
        m_cboTag[i].clear();
        return;
    }
    list->setCurrentIndex(at);
    m_cboTag[i] = list->currentText();
}

void frmNewComposition::ClearWorkFields()
{
    for (QLineEdit *t : m_txt)
        t->clear();
    m_cbo[0]->setCurrentIndex(-1);
    m_cbo[1]->setCurrentIndex(-1);
}

bool frmNewComposition::WorkFieldsChanged() const
{
    for (size_t i = 0; i < 4; ++i)
        if (m_cbo[i]->currentText() != m_cboTag[i])
            return true;
    for (size_t i = 0; i < 4; ++i)
        if (m_txt[i]->text() != m_txtTag[i])
            return true;
    return false;
}

WorkFields frmNewComposition::TypedFields() const
{
    WorkFields f = m_held;
    f.title = m_txt[0]->text();
    f.subTitle = m_txt[1]->text();
    f.number = m_txt[2]->text();
    f.year = m_txt[3]->text();
    // A list that shows no entry keeps the id the work had.
    auto id = [](const QComboBox *box, qint32 held) {
        return box->currentIndex() >= 0 ? box->currentData().toInt() : held;
    };
    f.mainWorkId = id(m_cbo[0], m_held.mainWorkId);
    f.cpsGenreId = id(m_cbo[1], m_held.cpsGenreId);
    f.genreId = id(m_cbo[2], m_held.genreId);
    f.keyId = id(m_cbo[3], m_held.keyId);
    return f;
}

bool frmNewComposition::SaveWork()
{
    const WorkFields f = WorkData::Trimmed(TypedFields());
    const bool hasPersonages = !m_storedPers.isEmpty();
    qint32 newId = IdWork;
    try {
        if (IdWork != 0) {
            if (!WorkData::UpdateWork(*Cn, IdWork, IdCps, f, hasPersonages))
                throw std::runtime_error("The work is no longer in the catalogue.");
        } else {
            newId = WorkData::InsertWork(*Cn, IdCps, f, hasPersonages);
        }
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return false;
    }
    IdWork = newId;
    IsChanged = true;
    setWindowTitle(QStringLiteral(" Edit work"));
    ReadWork();
    LoadPersonageList();
    return true;
}

void frmNewComposition::AddComposerEntry(int list)
{
    const bool main = list == 0;
    QComboBox *box = m_cbo[size_t(list)];
    for (;;) {
        const QString name = OpenNewFormInputBox(
            QStringLiteral("Add"), main ? QStringLiteral("New Main work") : QStringLiteral("New catalog genre"),
            main ? QStringLiteral("MainWork name") : QStringLiteral("Genre name"), main ? 250 : 100, {},
            QStringLiteral("Catalog"), main ? QStringLiteral("Add a new main work") : QStringLiteral("Add a new catalog genre"),
            false);
        if (name.isEmpty())
            return;
        bool duplicate = false;
        for (int i = 0; i < box->count() && !duplicate; ++i)
            duplicate = box->itemText(i) == name;
        if (duplicate) {
            msgBox(name + QStringLiteral(" is already in archive!"), MsgButtons::Ok, MsgIcon::Exclamation,
                   QStringLiteral("Duplicate record"));
            continue;
        }
        try {
            const qint32 id = main ? WorkData::AddMainWork(*Cn, IdCps, name) : WorkData::AddCatalogGenre(*Cn, IdCps, name);
            box->addItem(name, id);
            box->setCurrentIndex(box->count() - 1);
        } catch (const std::exception &e) {
            ReportSaveFailure(e);
        }
        return;
    }
}

void frmNewComposition::AddGlobalGenre()
{
    CMIT services;
    const qint32 id = services.AggiungiItem(5, false);
    if (id < 1)
        return;
    m_cbo[2]->blockSignals(true);
    m_cbo[2]->clear();
    for (const ItemComboEntry &e : services.ElencoInComboEntries(5))
        m_cbo[2]->addItem(e.text, e.id);
    m_cbo[2]->setCurrentIndex(-1);
    m_cbo[2]->blockSignals(false);
    m_cbo[2]->setCurrentIndex(m_cbo[2]->findData(id));
    RefreshApplyState();
}

// ---- tabs and buttons ---------------------------------------------------------------------------------------

void frmNewComposition::ShowTab(int index)
{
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
    if (m_save->isEnabled()) {
        MessageRequest q;
        q.text = QStringLiteral("Do you want to save the current changes?");
        q.buttons = MsgButtons::YesNoCancel;
        q.icon = MsgIcon::Information;
        const MsgResult r = interactive().message(q);
        if (r == MsgResult::Cancel)
            return false;
        // A save that fails keeps the editor open with its changes.
        if (r == MsgResult::Yes && !ApplyTab())
            return false;
    }
    if (!IsChanged)
        IdWork = 0;
    RuntimeSettings.WorkComboIndex = qint16(m_cbo[2]->currentIndex());
    return true;
}

void frmNewComposition::done(int result)
{
    if (!m_closing) {
        if (!CloseEditor())
            return;
        m_closing = true;
    }
    PlacedDialog::done(result);
}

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

// ---- description -----------------------------------------------------------------------------------------------

bool frmNewComposition::Save_Descr(const QTextDocument &text)
{
    m_rtb->clear();
    QTextCursor(m_rtb->document()).insertFragment(QTextDocumentFragment(&text));
    m_descrChanged = true;
    RefreshApplyState();
    RefreshDescriptionButtons();
    return true;
}

void frmNewComposition::LoadDescription()
{
    m_rtb->clear();
    if (m_held.descr > 0) {
        RichText::loadFile(WorkData::DescriptionFile(DataFolders.Documents, m_held.descr), *m_rtb->document());
        QTextCursor c(m_rtb->document());
        c.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setLeftMargin(10);
        c.mergeBlockFormat(f);
        m_rtb->moveCursor(QTextCursor::Start);
    }
    RefreshDescriptionButtons();
}

void frmNewComposition::RefreshDescriptionButtons()
{
    const bool pending = m_descrChanged || m_descrRemoved;
    m_descrEdit->setEnabled(m_held.descr >= 1 && !pending);
    m_descrRemove->setEnabled(m_held.descr >= 1 && !pending);
    m_descrNew->setEnabled(m_held.descr == 0 && !pending);
}

void frmNewComposition::NewDescription()
{
    OpenNewFormRtb({}, {}, RtbCallerHandle(*this), false, QStringLiteral("Descr"));
    RefreshDescriptionButtons();
}

void frmNewComposition::EditDescription()
{
    OpenNewFormRtb(QString::number(m_held.descr), m_held.title, RtbCallerHandle(*this), true, QStringLiteral("Descr"));
    RefreshDescriptionButtons();
}

void frmNewComposition::RemoveDescription()
{
    if (msgBox(QStringLiteral("Do you want to remove this description?"), MsgButtons::OkCancel, MsgIcon::Question,
               QStringLiteral("Remove description")) != MsgResult::Ok)
        return;
    m_rtb->clear();
    m_descrRemoved = true;
    RefreshApplyState();
    RefreshDescriptionButtons();
}

bool frmNewComposition::SaveDescription()
{
    try {
        if (m_held.descr > 0 && !m_descrRemoved) {
            WorkData::RewriteDescription(DataFolders.Documents, m_held.descr, *m_rtb->document());
        } else if (m_held.descr > 0) {
            WorkData::RemoveDescription(*Cn, DataFolders.Documents, IdWork, m_held.descr);
            m_held.descr = 0;
        } else {
            m_held.descr = WorkData::AddDescription(*Cn, DataFolders.Documents, IdWork, m_held.title, *m_rtb->document());
        }
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return false;
    }
    return true;
}

// ---- personages ------------------------------------------------------------------------------------------------

void frmNewComposition::AddPersonageItem(const QString &name, qint32 id)
{
    auto *item = new QListWidgetItem(IconRegistry::icon(ImageList::IL16, QStringLiteral("Pers")), name);
    item->setData(Qt::UserRole, id);
    m_pers->addItem(item);
}

void frmNewComposition::LoadPersonageList()
{
    m_pers->clear();
    m_storedPers.clear();
    if (IdWork != 0) {
        try {
            m_storedPers = WorkData::LoadPersonages(*Cn, IdWork);
        } catch (const std::exception &) {
            m_storedPers.clear();
        }
    }
    for (const NamedId &p : std::as_const(m_storedPers))
        AddPersonageItem(p.name, p.id);
    RefreshPersonageButtons();
}

QList<NamedId> frmNewComposition::ListedPersonages() const
{
    QList<NamedId> out;
    for (int i = 0; i < m_pers->count(); ++i)
        out << NamedId{m_pers->item(i)->data(Qt::UserRole).toInt(), m_pers->item(i)->text()};
    return out;
}

void frmNewComposition::RefreshPersonageButtons()
{
    m_persEdit->setEnabled(m_pers->count() > 0);
    m_persRemove->setEnabled(m_pers->count() > 0);
}

void frmNewComposition::AddPersonage()
{
    const QString name = OpenNewFormInputBox(QStringLiteral("Add"), QStringLiteral("New personage"),
                                             QStringLiteral("Personage name"), 100, {}, QStringLiteral("Pers"),
                                             QStringLiteral("Add a new personage"), false);
    if (name.isEmpty())
        return;
    AddPersonageItem(name, 0);
    RefreshPersonageButtons();
    RefreshApplyState();
}

void frmNewComposition::RenamePersonage()
{
    QListWidgetItem *item = m_pers->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = OpenNewFormInputBox(QStringLiteral("Rename"), QStringLiteral("Rename personage"),
                                             QStringLiteral("Personage name"), 100, item->text(), QStringLiteral("Pers"),
                                             QStringLiteral("Rename personage"), false);
    if (name.isEmpty())
        return;
    item->setText(name);
    RefreshApplyState();
}

void frmNewComposition::RemovePersonages()
{
    for (int i = m_pers->count() - 1; i >= 0; --i)
        if (m_pers->item(i)->isSelected())
            delete m_pers->takeItem(i);
    RefreshPersonageButtons();
    RefreshApplyState();
}

void frmNewComposition::ImportPersonagesFromFile()
{
    clsCommonDialog dlg;
    dlg.Parent = this;
    dlg.setDialogTitle(QStringLiteral("Import personages"));
    dlg.InitDir = GetLastDir(QStringLiteral("Pers"));
    dlg.Filter = QStringLiteral("Text file (*.txt)|*.txt");
    if (!dlg.ShowOpen() || dlg.Filename.isEmpty())
        return;
    SetLastDir(QStringLiteral("Pers"), dlg.Filename);
    const std::optional<QStringList> chosen = openImportPersonages(this, dlg.Filename);
    if (chosen) {
        for (const QString &name : *chosen) {
            bool listed = false;
            for (int i = 0; i < m_pers->count() && !listed; ++i)
                listed = m_pers->item(i)->text() == name;
            if (!listed)
                AddPersonageItem(name, 0);
        }
        RefreshPersonageButtons();
    }
    RefreshApplyState();
}

bool frmNewComposition::SavePersonages()
{
    try {
        WorkData::SavePersonages(*Cn, IdWork, ListedPersonages());
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return false;
    }
    LoadPersonageList();
    return true;
}

} // namespace vl
