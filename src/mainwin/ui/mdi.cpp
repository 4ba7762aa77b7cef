#include "mainwin/ui/mdi.h"

#include "core/class1.h"
#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/ui/cprogressbar.h"
#include "core/ui/formregistry.h"
#include "core/ui/programending.h"
#include "core/ui/splitter.h"
#include "core/windowplacement.h"
#include "html/websiteleftoversweep.h"
#include "maintenance/ui/frmfloat.h"
#include "mainwin/ui/cardshowmenus.h"
#include "mainwin/ui/cardtoolbars.h"
#include "mainwin/ui/discradar.h"
#include "mainwin/ui/frmtoolbox.h"
#include "mainwin/ui/mainmenus.h"
#include "mainwin/ui/mdimenus.h"
#include "mainwin/ui/mdiparts.h"
#include "mainwin/ui/toolboxdocking.h"
#include "mainwin/ui/toolboxpane.h"
#include "mainwin/ui/windowtabstrip.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "winutil/olecolor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace vl {

namespace {

class ProgressAdapter : public IProgressBar
{
public:
    explicit ProgressAdapter(cProgressBar *bar) : m_bar(bar) {}
    void setMin(qint32 v) override { m_bar->setMin(v); }
    void setMax(qint32 v) override { m_bar->setMax(v); }
    void setValue(qint32 v) override { m_bar->setValue(v); }
    void setText(const QString &text) override { m_bar->setText(text); }
    double percent() const override { return m_bar->Max() == m_bar->Min() ? 0 : m_bar->Percent(); }

private:
    cProgressBar *m_bar;
};

// Refuses every close of the main window's platform window while it lives. A close the program asked for
// itself (File > Exit) leaves the window marked as closing in Qt, which then takes a second close (the close
// box, the window manager's) as done and ends the program at once, past the exit question and the exit work.
class SecondCloseRefusal : public QObject
{
public:
    explicit SecondCloseRefusal(QWindow *window) : m_window(window)
    {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~SecondCloseRefusal() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    SecondCloseRefusal(const SecondCloseRefusal &) = delete;
    SecondCloseRefusal &operator=(const SecondCloseRefusal &) = delete;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }

private:
    QPointer<QWindow> m_window;
};

} // namespace

MDI::MDI(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI"));
    // Two program folders or catalogues look alike: the title names the file that is open.
    const QString catalogue = DataFolders.Database.isEmpty()
                                ? QString()
                                : QStringLiteral(" - ") + QDir::toNativeSeparators(DataFolders.Database);
    setWindowTitle(QStringLiteral("  ") + ProgramTitle() + catalogue);
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Violin")));
    setAttribute(Qt::WA_DeleteOnClose);
    ProgramEnding::instance().setMainWindow(this);

    m_center = new QWidget(this);
    m_centerLayout = new QHBoxLayout(m_center);
    m_centerLayout->setContentsMargins(0, 0, 0, 0);
    m_centerLayout->setSpacing(0);
    m_area = new QMdiArea(m_center);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(colorFromRgbValue(ColorSettings.MdiBack));
    m_area->setContextMenuPolicy(Qt::CustomContextMenu);
    // A child larger than the area, even at its minimum size, is reached by scrolling.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_centerLayout->addWidget(m_area, 1);
    setCentralWidget(m_center);

    // Status bar: panel 1 with its picture and the menu help line.
    auto *panel = new QWidget;
    auto *pl = new QHBoxLayout(panel);
    pl->setContentsMargins(4, 0, 4, 0);
    auto *violin = new QLabel;
    violin->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("Violin")));
    m_sbText = new QLabel;
    m_sbText->setObjectName(QStringLiteral("SBPanel1"));
    pl->addWidget(violin);
    pl->addWidget(m_sbText, 1);
    statusBar()->setObjectName(QStringLiteral("SB"));
    statusBar()->addWidget(panel, 1);

    // The menus and the top band first: every part gets its actions and menus from the table they fill.
    m_actions = std::make_unique<MainWinActions>();
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    buildMdiMenus(*menuBar(), *m_actions);
    buildTopBand();
    m_cardMenus = new CardShowMenus(this, *m_actions, *this);
    new MainMenus(*this, *m_area, *m_actions, *this, *m_cardMenus, m_sbText);
    m_radar = new DiscRadar(this, m_actions->radarButton);
    m_pane = new ToolboxPane(*m_actions, m_center);
    // The splitter of the browse view opens where it was left, else at 40.
    if (!LoadSplitters(this))
        m_pane->splitter()->setSplitterPos(40);

    // The shared progress bar.
    m_pb->setMin(0);
    m_pb->setBackColor(0x8000000F);
    m_pb->setBarColor(0xFF0000);
    m_pb->setShowText(true);
    m_pb->setXpStyle(true);
    m_pb->setAppearance(1);
    m_pb->setBorderStyle(1);
    m_progress = std::make_unique<ProgressAdapter>(m_pb);
    m_pbAction->setVisible(false);

    m_docking = new ToolboxDocking(*this, *m_pane, *m_centerLayout, m_actions->toolboxButton);
    setMainWindow(this);
    m_pane->PopolaLV2(0);
    m_pane->PopolaTV();

    // Maximised at every start; the size covers desktops whose window manager does not maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    m_docking->fitPaneWithin(width());
    setWindowState(Qt::WindowMaximized);
}

MDI::~MDI()
{
    // A deletion of leftovers under way stops at its next file, before the window's parts go.
    m_leftovers.reset();
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

void MDI::finishLoad()
{
    CheckDataFolders();
    // A web site build that a kill or the program's end cut short left its staging folder beside the site: it goes
    // apart, since tens of thousands of files take minutes to delete.
    m_leftovers = std::make_unique<WebSiteLeftoverSweep>();
    connect(m_leftovers.get(), &WebSiteLeftoverSweep::finished, this, [this](const QStringList &unremoved) {
        if (!unremoved.isEmpty() && !m_closed)
            msgBox(unremoved.join(QLatin1Char('\n')), MsgButtons::Ok, MsgIcon::Exclamation);
    });
    m_leftovers->start(ReportSettings.OutputDir);
}

// ---- The top band ----

void MDI::buildTopBand()
{
    const auto caption = [](const QString &text) {
        auto *l = new QLabel(text);
        QFont f = l->font();
        f.setPointSizeF(8);
        f.setBold(false);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(192, 64, 0); padding: 0 6px 0 8px;"));
        l->setObjectName(QStringLiteral("lbl") + QString(text).remove(QLatin1Char(' ')));
        return l;
    };
    const auto band = [this](const QString &name) {
        auto *t = new QToolBar(this);
        t->setObjectName(name);
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(16, 16));
        return t;
    };
    // Two rows: the first holds its bars and the progress bar, the second the card and tool bars.
    QList<QToolBar *> rows[2];
    QHash<QString, QToolBar *> bars;
    for (const MdiToolbar &b : mdiToolbars()) {
        QToolBar *t = band(QString::fromUtf16(b.name));
        const QString text = QString::fromUtf16(b.caption);
        if (!text.isEmpty())
            t->addWidget(caption(text));
        rows[b.row == 2 ? 1 : 0] << t;
        bars.insert(t->objectName(), t);
    }
    QToolBar *progress = band(QStringLiteral("tbrProgress"));
    rows[0] << progress;
    for (int r = 0; r < 2; ++r) {
        if (r == 1)
            addToolBarBreak(Qt::TopToolBarArea);
        for (QToolBar *t : rows[r])
            addToolBar(Qt::TopToolBarArea, t);
    }
    m_pb = new cProgressBar;
    m_pb->setObjectName(QStringLiteral("PB"));
    m_pb->setFixedSize(twipsToPx(2600), 18);
    QFont f = m_pb->Font();
    f.setFamily(QStringLiteral("Tahoma"));
    m_pb->setFont(f);
    m_pbAction = progress->addWidget(m_pb);
    m_pbAction->setVisible(false);

    // The editors that sit on the placeholders of the card and picture toolbars, then the buttons around them.
    m_cardBars = new CardToolbars(this, *m_actions, *this);
    buildMdiToolbarButtons(
        bars, [this](const QString &key) { return m_cardBars->editor(key); }, *m_actions);

    // The tab strip of open windows, in the bottom band.
    auto *bottom = band(QStringLiteral("picBottom"));
    m_tabs = new WindowTabStrip;
    bottom->addWidget(m_tabs);
    addToolBar(Qt::BottomToolBarArea, bottom);
    for (const QList<QToolBar *> &row : rows)
        for (QToolBar *t : row)
            t->adjustSize();
    bottom->adjustSize();
}

QTabBar *MDI::tabStrip() const
{
    return m_tabs;
}

// ---- IMainWindow ----

qint16 MDI::listKind() const
{
    return m_pane->listKind();
}

void MDI::PopolaLV2(qint32 selectId)
{
    m_pane->PopolaLV2(selectId);
}

void MDI::ReloadBrowsePane()
{
    m_pane->ReloadBrowsePane();
}

bool MDI::isItemListVisible() const
{
    return m_pane->isItemListVisible();
}

IProgressBar *MDI::mainProgressBar()
{
    return m_progress.get();
}

void MDI::setProgressHolderVisible(bool visible)
{
    m_pbAction->setVisible(visible);
}

void MDI::setBackgroundColor(qint32 colour)
{
    m_area->setBackground(colorFromRgbValue(colour));
}

void MDI::setStatusText(const QString &text)
{
    m_sbText->setText(text);
}

QSize MDI::clientAreaSize() const
{
    return m_area->viewport()->size();
}

// ---- The active child ----

void MDI::childActivated(IFormWindow &child)
{
    m_activeChild = &child;
}

void MDI::childDeactivated(IFormWindow &child)
{
    if (m_activeChild == &child)
        m_activeChild = nullptr;
}

void MDI::childClosed(IFormWindow &child)
{
    if (m_activeChild == &child)
        m_activeChild = nullptr;
}

IFormWindow *MDI::activeChild() const
{
    if (m_activeChild)
        return m_activeChild;
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub && sub->widget() ? FormRegistry::instance().formOf(sub->widget()) : nullptr;
}

// ---- What the card windows ask, carried out by the parts ----

void MDI::EnableMnuCard()
{
    m_cardMenus->EnableMnuCard();
}

void MDI::CheckMnuShow()
{
    m_cardMenus->CheckMnuShow();
}

void MDI::UncheckMnuShow()
{
    m_cardMenus->UncheckMnuShow();
}

void MDI::ShowCardPopup(CardMenu menu)
{
    m_cardMenus->ShowCardPopup(menu);
}

void MDI::ShowPanel(CardPanel panel)
{
    m_cardMenus->ShowPanel(panel);
}

void MDI::EnableTbrsCard()
{
    m_cardBars->EnableTbrsCard();
}

void MDI::DisableAllTbrButtons()
{
    m_cardMenus->UncheckMnuShow();
    m_cardBars->DisableAllTbrButtons();
}

void MDI::ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1, bool back2,
                                  bool forward2)
{
    m_cardBars->ManageImagesDocsTextBox(imagePos, docPos, back1, forward1, back2, forward2);
}

void MDI::FillZoomBox(const QStringList &entries, int selected)
{
    m_cardBars->FillZoomBox(entries, selected);
}

void MDI::EnableZoomBox(bool on)
{
    m_cardBars->EnableZoomBox(on);
}

void MDI::AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey)
{
    m_tabs->AddWindowTab(caption, tag, iconKey);
}

void MDI::AttivaTab(const QString &tag)
{
    m_tabs->AttivaTab(tag);
}

void MDI::RimuoviTab(const QString &tag)
{
    m_tabs->RimuoviTab(tag);
}

// ---- Closing ----

void MDI::closeAllWindows()
{
    for (QMdiSubWindow *w : m_area->subWindowList())
        w->close();
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        QWidget *widget = FormRegistry::widgetOf(w);
        if (widget && widget != this && w->formName() != QLatin1String("MDI"))
            widget->close();
    }
}

void MDI::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    ProgramEnding &ending = ProgramEnding::instance();
    if (ending.mustWait()) {
        event->ignore();
        return;
    }
    ending.setInOwnClose(true);
    const auto ownCloseOver = qScopeGuard([&ending] { ending.setInOwnClose(false); });
    // The question and the exit work decide; an end asked from outside answers them (ProgramEnding).
    const SecondCloseRefusal refusal(windowHandle());
    // An end asked while the question is open (a logout) closes it, and the exit goes on.
    if (!ExitWithoutPrompt
        && msgBox(QStringLiteral("Exit the program?"), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes
        && !ending.asked()) {
        event->ignore();
        return;
    }
    m_closed = true;
    // What is left of the leftovers goes at the next start: the end waits for no deletion.
    if (m_leftovers)
        m_leftovers->stop();
    m_pbAction->setVisible(false);
    {
        // What the exit keeps of this run reaches the settings file in one save.
        SettingsWriteScope settings;
        SaveSplitters(this);
        ToolboxSettings.Width = pxToTwips(m_docking->paneWidth());
        WriteToolboxSettings(ToolboxSettings.Width, ToolboxSettings.Visible, ToolboxSettings.Position);
        SaveRuntimeSettings();
        m_docking->floatingToolbox()->hide();
        closeAllWindows();
    }
    auto *maintenance = new frmFloat;
    maintenance->setAttribute(Qt::WA_DeleteOnClose);
    maintenance->show();
    LetEventsRun();
    maintenance->DoMaintenance();
    maintenance->close();
    Db.reset();
    CloseDatabase();
    setMainWindow(nullptr);
    event->accept();
    // The program ends with its main window, whatever else is still open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace vl
