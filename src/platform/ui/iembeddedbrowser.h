#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace vl {

// A web page inside a window. Every navigation reads the page afresh (no cache) and leaves no history.
// loaded() follows a page (or one of its frames) shown, failed() a navigation that did not reach its page;
// either ends the navigation.
class IEmbeddedBrowser : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget that shows the page; owned by the window it was made for.
    virtual QWidget *widget() = 0;
    virtual void navigate(const QUrl &url) = 0;
    virtual void stop() = 0;

signals:
    void loaded();
    void failed();
};

using EmbeddedBrowserFactory = std::function<std::unique_ptr<IEmbeddedBrowser>(QWidget *parent)>;

// The program installs the real browser; until then (and in tests that install none, or where the factory
// gives none) every navigation fails.
void setEmbeddedBrowserFactory(EmbeddedBrowserFactory factory);
std::unique_ptr<IEmbeddedBrowser> makeEmbeddedBrowser(QWidget *parent);

} // namespace vl
