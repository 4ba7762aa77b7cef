/*
 * Shows one of two web pages in a modal window, with a single class serving both and a table
 * supplying what differs. Activating the window starts the navigation, and the browser's loaded or
 * failed signal then decides whether the browser or the notice is in front. m_failed is set on the
 * first failure and is not reset, so later signals cannot bring the browser forward again.
 */
#include "works/ui/frmexchange.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "platform/ui/iembeddedbrowser.h"
#include "platform/values/twips.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vl {

namespace {

// What differs between the two pages: name goes to PlacedDialog, caption to the window's title
// bar, title and hint to the band, and page ends the address.
struct PageTexts
{
    const char *name;
    const char *caption;
    const char *title;
    const char *hint;
    const char *icon;
    const char *page;
};

// The row order is fixed by the index below: Download is row 0 and any other value row 1. The
// table is static, so the returned reference stays valid.
const PageTexts &textsOf(frmExchange::Page page)
{
    static const PageTexts t[2] = {
        {"frmDownload", " Download catalogs", "Download catalogs", "Download shared catalogs from Velloran website.",
         "DownloadCatalog", "Uploads.asp"},
        {"frmUpload", " Upload catalogs", "Upload catalogs", "Send a composer catalog to Velloran website.",
         "UploadCatalog", "frmUploadCatalog1.asp"},
    };
    return t[page == frmExchange::Page::Download ? 0 : 1];
}

} // namespace

// The base class is built before m_page is set, so its arguments must come from the parameter.
frmExchange::frmExchange(QWidget *owner, Page page)
    : PlacedDialog(owner, QString::fromLatin1(textsOf(page).name), page == Page::Upload), m_page(page)
{
    const PageTexts &t = textsOf(page);
    setWindowTitle(QString::fromUtf8(t.caption));
    setHelpTopic(page == Page::Download ? HelpContext::CatalogDownload : HelpContext::CatalogUpload);
    if (page == Page::Download) {
        setMinimumSize(twipsToPx(6000), twipsToPx(4500));
        resize(twipsToPx(6000) + 60, twipsToPx(4095) + 120);
    } else {
        makeFixed(5250, 6870);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);
    m_area = new QStackedWidget;
    layout->addWidget(m_area, 1);
    m_picHidden = new QWidget;
    m_picHidden->setObjectName(QStringLiteral("picHidden"));
    m_picHidden->setAutoFillBackground(true);
    m_lblHidden = new QLabel(QStringLiteral("Connecting...please wait"), m_picHidden);
    m_lblHidden->setObjectName(QStringLiteral("lblHidden"));
    auto *hl = new QVBoxLayout(m_picHidden);
    if (page == Page::Download) {
        hl->addWidget(m_lblHidden, 0, Qt::AlignCenter);
    } else {
        hl->setContentsMargins(twipsToPx(1200), twipsToPx(1500), 0, 0);
        hl->addWidget(m_lblHidden, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    m_wb = makeEmbeddedBrowser(m_area);
    m_wb->widget()->setObjectName(QStringLiteral("WB"));
    m_area->addWidget(m_wb->widget());
    m_area->addWidget(m_picHidden);
    // A stacked widget makes the first widget added its current one, which here is the browser;
    // the notice has to be put in front explicitly.
    m_area->setCurrentWidget(m_picHidden);
    connect(m_wb.get(), &IEmbeddedBrowser::loaded, this, [this] {
        unsetCursor();
        // If loaded arrives after a failure, the notice stays in front.
        showBrowser(!m_failed);
    });
    connect(m_wb.get(), &IEmbeddedBrowser::failed, this, &frmExchange::navigationFailed);
}

// Defined here because the unique_ptr needs the complete IEmbeddedBrowser type to delete it, and
// the header only declares it.
frmExchange::~frmExchange()
{
    // The browser's widget belongs to the window; the browser goes first.
    m_wb.reset();
}

// Blanks around the site and all its trailing slashes go first, so exactly one slash is put before
// the page name: " site// " gives "site/Uploads.asp" for Download. A site of only "/" ends up
// empty and yields an empty address.
QString frmExchange::pageUrl(const QString &site, Page page)
{
    QString base = site.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return {};
    return base + QLatin1Char('/') + QString::fromLatin1(textsOf(page).page);
}

void frmExchange::onLoad()
{
    const PageTexts &t = textsOf(m_page);
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QString::fromLatin1(t.icon)));
    m_band->setIconKey(QString::fromLatin1(t.icon));
    m_band->setTitle(QString::fromUtf8(t.title));
    m_band->setHint(QString::fromUtf8(t.hint));
    showBrowser(false);
}

void frmExchange::showBrowser(bool front)
{
    m_area->setCurrentWidget(front ? m_wb->widget() : m_picHidden);
}

// Reached from the browser's failed signal and directly from navigate when there is no address, so
// it must not assume that a navigation was begun.
void frmExchange::navigationFailed()
{
    unsetCursor();
    m_lblHidden->setText(QStringLiteral("Unable to connect"));
    m_failed = true;
    showBrowser(false);
}

void frmExchange::navigate()
{
    const QString url = pageUrl(MiscSettings.MakerSite, m_page);
    if (url.isEmpty()) {
        navigationFailed();
        return;
    }
    // The wait cursor stays until loaded, failed or done removes it.
    setCursor(Qt::WaitCursor);
    m_wb->navigate(QUrl(url));
}

bool frmExchange::event(QEvent *e)
{
    // Nothing else in the class calls navigate, so the first load depends on this event too.
    // Coming back from another window activates this one again and reloads the page.
    if (e->type() == QEvent::WindowActivate)
        navigate();
    return PlacedDialog::event(e);
}

// Accepting and rejecting a dialog both end in done, so loading is stopped here whichever way the
// window closes.
void frmExchange::done(int result)
{
    m_wb->stop();
    unsetCursor();
    PlacedDialog::done(result);
}

// The window lives on the stack, and the browser is gone once the modal run returns.
void openCatalogDownloads(QWidget *owner)
{
    frmExchange w(owner, frmExchange::Page::Download);
    w.runModal();
}

void openCatalogUploads(QWidget *owner)
{
    frmExchange w(owner, frmExchange::Page::Upload);
    w.runModal();
}

} // namespace vl
