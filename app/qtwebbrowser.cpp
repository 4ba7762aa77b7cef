/*
 * Wraps a web view with its own profile and reports each navigation as loaded or failed. The
 * address given to navigate is checked there, and the requests a page then makes pass the
 * interceptor on the profile, by the same scheme test. The page's loading signal decides the
 * outcome, and the profile's download signal leads to the save dialog.
 */
#include "app/qtwebbrowser.h"

#include "platform/desktop/iinteractive.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace vl {

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "vl.browser")

bool allowedScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Requests leave only for the web: no local files, no other schemes.
class WebOnly : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!allowedScheme(info.requestUrl()))
            info.block(true);
    }
};

} // namespace

QtWebBrowser::QtWebBrowser(QWidget *parent)
    : IEmbeddedBrowser(parent), m_profile(new QWebEngineProfile(this)) // no storage name: off the record
{
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new WebOnly(m_profile));
    // The view belongs to the parent widget, which may delete it before this object goes; the
    // QPointer m_view then turns null.
    m_view = new QWebEngineView(parent);
    auto *page = new QWebEnginePage(m_profile, m_view);
    m_view->setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, [this, page](const QWebEngineLoadingInfo &info) {
        // The signal comes at the start of a load as well as at its end; only the end has an
        // outcome.
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        qCDebug(lcBrowser) << info.url() << info.status() << info.errorDomain() << info.errorCode()
                           << info.errorString();
        page->history()->clear();
        // A page served with an error status is a failure even where the engine shows it; 200 also comes with
        // the HTTP domain.
        const bool httpError =
            info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400;
        // A 404 page shown by the engine gives failed, a 200 in the HTTP domain gives loaded. A
        // stopped load without an HTTP error emits neither.
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !httpError)
            emit loaded();
        else if (info.status() != QWebEngineLoadingInfo::LoadStoppedStatus || httpError)
            emit failed();
    });
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest *download) {
        FileDialogRequest ask;
        ask.mode = FileDialogRequest::Mode::Save;
        ask.title = QStringLiteral("Save the Catalog file");
        ask.fileName = download->downloadFileName();
        ask.filter = QStringLiteral("Catalog files (*.vlcg)|*.vlcg|All files (*.*)|*.*");
        const FileDialogResult where = interactive().fileDialog(ask);
        if (!where.accepted || where.files.isEmpty()) {
            download->cancel();
            return;
        }
        // Directory and name are set separately and before accept, which starts the download:
        // /tmp/a.vlcg becomes /tmp and a.vlcg.
        const QFileInfo target(where.files.first());
        download->setDownloadDirectory(target.absolutePath());
        download->setDownloadFileName(target.fileName());
        download->accept();
    });
}

QtWebBrowser::~QtWebBrowser()
{
    // The page must go before its profile.
    delete m_view;
}

QWidget *QtWebBrowser::widget()
{
    return m_view;
}

void QtWebBrowser::navigate(const QUrl &url)
{
    if (!url.isValid() || !allowedScheme(url)) {
        // Emitted from the event loop, so the caller hears of the failure after navigate has
        // returned. With this object as context, nothing is sent once it is destroyed.
        QTimer::singleShot(0, this, [this] { emit failed(); });
        return;
    }
    m_view->page()->load(url);
}

void QtWebBrowser::stop()
{
    if (m_view)
        m_view->stop();
}

std::unique_ptr<IEmbeddedBrowser> QtWebBrowser::create(QWidget *parent)
{
    return std::make_unique<QtWebBrowser>(parent);
}

} // namespace vl
