#pragma once

#include "platform/ui/iembeddedbrowser.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

namespace vl {

// The embedded browser on QtWebEngine: an off-the-record profile without HTTP cache, http and https only,
// no history. An HTTP error status counts as a failed navigation. A download asks where to save through
// the dialog seam and is only saved there.
class QtWebBrowser : public IEmbeddedBrowser
{
    Q_OBJECT
public:
    explicit QtWebBrowser(QWidget *parent);
    ~QtWebBrowser() override;

    QWidget *widget() override;
    void navigate(const QUrl &url) override;
    void stop() override;

    // The factory the program installs. As root it switches Chromium's sandbox off first, and says so.
    static std::unique_ptr<IEmbeddedBrowser> create(QWidget *parent);

private:
    QWebEngineProfile *m_profile;
    QPointer<QWebEngineView> m_view;
};

} // namespace vl
