/*
 * Hands out embedded browsers from the installed factory, or else a substitute whose every
 * navigation fails, so callers get an object either way.
 */
#include "platform/ui/iembeddedbrowser.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace vl {

namespace {

// Stands in where no browser is installed: shows nothing and reaches no page.
class NoBrowser : public IEmbeddedBrowser
{
public:
    explicit NoBrowser(QWidget *parent) : m_widget(new QLabel(parent)) {}
    QWidget *widget() override { return m_widget; }
    void navigate(const QUrl &) override
    {
        // Reported from the event loop, after navigate() has returned; an object destroyed before
        // then reports nothing.
        QTimer::singleShot(0, this, [this] { emit failed(); });
    }
    void stop() override {}

private:
    // A parent may delete the label first; the pointer then turns null.
    QPointer<QLabel> m_widget;
};

EmbeddedBrowserFactory &factory()
{
    static EmbeddedBrowserFactory f;
    return f;
}

} // namespace

void setEmbeddedBrowserFactory(EmbeddedBrowserFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<IEmbeddedBrowser> makeEmbeddedBrowser(QWidget *parent)
{
    if (factory())
        if (auto browser = factory()(parent))
            return browser;
    return std::make_unique<NoBrowser>(parent);
}

} // namespace vl
