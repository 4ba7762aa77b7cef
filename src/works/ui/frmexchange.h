#pragma once

#include "core/ui/placeddialog.h"

#include <memory>

class QLabel;
class QStackedWidget;

namespace vl {

class HeaderBand;
class IEmbeddedBrowser;

// The two catalogue exchange pages of the program's web site in an embedded browser: "frmDownload" offers
// shared catalogues, "frmUpload" takes one. A notice covers the browser while connecting and, for the rest
// of the window's life, after a failed navigation.
class frmExchange : public PlacedDialog
{
    Q_OBJECT
public:
    enum class Page { Download, Upload };
    frmExchange(QWidget *owner, Page page);
    ~frmExchange() override;

    bool NavigationFailed() const { return m_failed; }
    // The page's address: the web site's, "/" and the page name; empty when no site is known.
    static QString pageUrl(const QString &site, Page page);

protected:
    void onLoad() override;
    bool event(QEvent *e) override;
    void done(int result) override;

private:
    void navigate();
    void navigationFailed();
    void showBrowser(bool front);

    Page m_page;
    HeaderBand *m_band;
    QStackedWidget *m_area;
    QWidget *m_picHidden;
    QLabel *m_lblHidden;
    std::unique_ptr<IEmbeddedBrowser> m_wb;
    bool m_failed = false;
};

void openCatalogDownloads(QWidget *owner);
void openCatalogUploads(QWidget *owner);

} // namespace vl
