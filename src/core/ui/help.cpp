/*
 * Shows local help pages in one reusable window, found through numeric ids that widgets carry as a
 * dynamic property. An application-wide event filter turns F1 into ShowHelp(), which maps the id
 * to a page, and showUrl() then picks the window or the desktop to open it. The folder and the
 * window pointer are shared by the whole file, and nothing opens while the folder is empty. The
 * window deletes itself on close, and a new one is made for the next request.
 */
#include "core/ui/help.h"

#include "core/helpcontexts.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "platform/desktop/idesktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vl {

namespace {

constexpr char ContextProperty[] = "HelpContextID";

QString g_folder;
// A QPointer, because the window is also deleted along with its owner; the pointer then turns null
// by itself.
QPointer<HelpWindow> g_window;

// The part after '#' is split off first, since fromLocalFile() would take it as part of the file
// name. "a.htm#b" becomes the path of a.htm with the fragment "b".
QUrl pageUrl(const QString &page)
{
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(QDir(g_folder).absoluteFilePath(hash < 0 ? page : page.left(hash)));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

// F1 anywhere opens the help of the window it was pressed in.
class F1Filter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application filter sees events for every object, including the QWindow that gets a
        // key before its widget does. Only the widget's event counts, and returning true keeps the
        // key from travelling on to the parents.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        auto *w = static_cast<QWidget *>(watched);
        ShowHelp(helpContextIdOf(w), w->window());
        return true;
    }
};

// A modal window blocks every window it does not own, so the help window belongs to the modal one.
QWidget *helpOwner(QWidget *caller)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // The help window cannot be its own parent, so it keeps the owner it has.
    if (caller && caller->window() == g_window)
        return g_window->parentWidget(); // F1 in the help window itself
    if (caller && caller->window()->isVisible())
        return caller->window();
    return nullptr;
}

// A help window that belongs to a window stays above it, so lying over it, it would hide that window's menu
// bar and controls until the help is closed. It goes beside the owner, on the side with room, narrowed or
// lowered to that room when the screen is small.
void keepBesideOwner(QWidget &help)
{
    // Moves the help window only when its frame overlaps a visible owner. Without such an owner,
    // or with no side offering enough room, it stays where it is.
    const QWidget *owner = help.parentWidget() ? help.parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : nullptr;
    if (!owner || !owner->isVisible() || !screen)
        return;
    const QRect own = owner->frameGeometry();
    const QRect frame = help.frameGeometry();
    if (!frame.intersects(own))
        return;
    const QRect area = screen->availableGeometry();
    const QSize edges = frame.size() - help.size();
    constexpr int Least = 320; // narrower, a page is no longer readable
    struct Side
    {
        int room;
        bool horizontal;
        QPoint at; // where the frame's top left goes, before clamping
    };
    // The order is the preference: right, left, below, above. The first side with full room wins,
    // else the roomiest one with at least Least pixels. On a 1920 by 1080 area with an owner from
    // x 400 to 1499 and y 100 to 899, a frame of 776 by 600 finds rooms of 420, 400, 180 and 100,
    // so it goes right, narrowed to 420, from x 1500 to 1919.
    const Side sides[] = {
        {area.right() - own.right(), true, {own.right() + 1, own.top()}},
        {own.left() - area.left(), true, {own.left() - frame.width(), own.top()}},
        {area.bottom() - own.bottom(), false, {own.left(), own.bottom() + 1}},
        {own.top() - area.top(), false, {own.left(), own.top() - frame.height()}},
    };
    const Side *best = nullptr;
    for (const Side &s : sides) {
        const int needed = s.horizontal ? frame.width() : frame.height();
        if (s.room >= needed) {
            best = &s;
            break;
        }
        if (s.room >= Least && (!best || s.room > best->room))
            best = &s;
    }
    if (!best)
        return;
    QSize size = frame.size();
    QPoint at = best->at;
    // After narrowing, the position has to be worked out again: on the left side it starts at the
    // screen's edge, so that it still ends at the owner.
    if (best->horizontal && best->room < size.width()) {
        size.setWidth(best->room);
        at.setX(best->at.x() < own.left() ? area.left() : own.right() + 1);
    } else if (!best->horizontal && best->room < size.height()) {
        size.setHeight(best->room);
        at.setY(best->at.y() < own.top() ? area.top() : own.bottom() + 1);
    }
    // The inner std::max keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow, when the window is taller than the screen area.
    if (best->horizontal)
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    else
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    // resize() takes the size without the window frame while move() places the frame itself, so
    // the frame's share is taken off the size only.
    help.resize(size - edges);
    help.move(at);
}

// The order matters: showPage() gives a new window its first position, and keepBesideOwner() then
// corrects the position of the shown window. A change of owner hides the window, so show() is
// needed for an existing one too, and its flags are passed on so that it stays a top-level window.
bool showUrl(const QUrl &url, QWidget *caller)
{
    if (g_folder.isEmpty())
        return false;
    if (!QFileInfo(url.toLocalFile()).isFile())
        return openOnDesktop(url);
    QWidget *owner = helpOwner(caller);
    if (!g_window)
        g_window = new HelpWindow(owner);
    else if (g_window->parentWidget() != owner)
        g_window->setParent(owner, g_window->windowFlags());
    if (!g_window->showPage(url))
        return openOnDesktop(url);
    g_window->show();
    keepBesideOwner(*g_window);
    g_window->raise();
    g_window->activateWindow();
    return true;
}

} // namespace

HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velloran Help"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrHelp"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    // With its own link handling off, the browser only reports clicks, and follow() decides where
    // each one leads.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);

    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"), m_browser,
                                   &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("Back"));
    back->setShortcut(QKeySequence::Back);
    QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"),
                                      m_browser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("Forward"));
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addSeparator();
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"), this,
                   [this] { follow(pageUrl(QString::fromLatin1(HelpContentsPage))); })
        ->setObjectName(QStringLiteral("Contents"));
    bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Index"), this,
                   [this] { follow(pageUrl(QString::fromLatin1(HelpIndexPage))); })
        ->setObjectName(QStringLiteral("Index"));
    // The window's own way out, also for a desktop whose window frame has no close box.
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    QAction *close = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"), this,
                                    &QWidget::close);
    close->setObjectName(QStringLiteral("Close"));
    close->setShortcut(Qt::Key_Escape);
    close->setToolTip(QStringLiteral("Close the help (Esc)"));
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Velloran Help") : QStringLiteral("Velloran Help - ") + title);
    });

    layout->addWidget(bar);
    layout->addWidget(m_browser);
}

HelpWindow::~HelpWindow()
{
    // Covers deletion without a close, as when the owner is destroyed. closeEvent() clears
    // m_placed after saving, so a closed window is not saved a second time.
    if (m_placed)
        SaveFormPlacement(this);
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    // Deleted once the event loop comes round: the next request makes a new window.
    if (g_window == this)
        g_window = nullptr;
    SaveFormPlacement(this);
    m_placed = false;
    QWidget::closeEvent(event);
}

bool HelpWindow::showPage(const QUrl &url)
{
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || !file.isReadable())
        return false;
    // Only the first page places the window; later pages leave it where the user has moved it.
    if (!m_placed) {
        m_placed = true;
        if (!LoadFormPlacement(this, false))
            CenterForm(*this);
    }
    m_browser->setSource(url);
    return true;
}

QUrl HelpWindow::source() const
{
    return m_browser->source();
}

void HelpWindow::follow(const QUrl &url)
{
    // Pages of the help folder stay here; web addresses go to the desktop's browser.
    if (url.isLocalFile() || url.scheme().isEmpty()) {
        // Relative links are resolved against the current page: "b.htm#x" on /help/a.htm becomes
        // /help/b.htm#x. A link to a file that does not exist leaves the current page showing.
        const QUrl target = m_browser->source().resolved(url);
        if (QFileInfo(target.toLocalFile()).isFile())
            m_browser->setSource(target);
        return;
    }
    openOnDesktop(url);
}

void InstallHelp(const QString &folder)
{
    g_folder = folder;
    static F1Filter *filter = nullptr;
    // Further calls change only the folder. Before the application object exists no filter can be
    // installed, so a later call has to do it.
    if (!filter && qApp) {
        filter = new F1Filter(qApp);
        qApp->installEventFilter(filter);
    }
}

QString helpFolder()
{
    return g_folder;
}

bool ShowHelp(qint32 contextId, QWidget *caller)
{
    return showUrl(pageUrl(helpPage(contextId)), caller);
}

bool ShowHelpPage(const QString &page, QWidget *caller)
{
    return showUrl(pageUrl(page), caller);
}

void setHelpContextId(QWidget *window, qint32 contextId)
{
    window->setProperty(ContextProperty, contextId);
}

qint32 helpContextIdOf(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant id = w->property(ContextProperty);
        // An id of 0 counts as not set, and the search goes on with the parent. The window's own
        // id is read before the loop stops there, so the id of the window that owns it is not
        // used.
        if (id.isValid() && id.toInt() != 0)
            return id.toInt();
        // A popup menu still belongs to the window that opened it.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            break;
    }
    return 0;
}

void SendHelpKey(QWidget *window)
{
    // The event is handled before sendEvent() returns, so it can live on the stack. It passes
    // through the application's filter like a real key press.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &f1);
}

HelpWindow *helpWindow()
{
    // Null as soon as the window is closed, even while its deletion is still pending.
    return g_window;
}

} // namespace vl
