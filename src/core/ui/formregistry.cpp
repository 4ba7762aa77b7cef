/*
 * Keeps an Entry for each added window and lets callers work with it through IFormWindow, without
 * knowing the widget's class. An Entry watches its widget through a QPointer, so a destroyed
 * window empties its entry at once, while the entry itself goes at the next loadedWindows call.
 * Pointers from formOf or loadedWindows therefore stay valid across add, but not across a
 * loadedWindows call made after their window is gone.
 */
#include "core/ui/formregistry.h"

#include "core/cardcommands.h"
#include "core/icardwindow.h"
#include "core/irtbsavetarget.h"
#include "core/iworkwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace vl {

class FormRegistry::Entry final : public IFormWindow
{
public:
    explicit Entry(QWidget *w) : m_w(w) {}

    QString formName() const override { return m_w ? m_w->objectName() : QString(); }
    QString formTag() const override { return m_w ? FormRegistry::formTag(m_w) : QString(); }
    void bringToFront() override
    {
        if (!m_w)
            return;
        // Inside the main window's area it is the sub-window that comes forward and turns active (a
        // minimised one stays minimised): raising the widget within its frame changes nothing the user sees.
        if (QMdiSubWindow *sub = subWindow()) {
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            else
                sub->raise();
            return;
        }
        m_w->raise();
        if (!m_w->isMinimized())
            m_w->activateWindow();
    }
    bool isMinimized() const override { return m_w && frame()->isMinimized(); }
    void restoreNormal() override
    {
        // Only the minimised bit is cleared, so a window that was also maximised comes back
        // maximised.
        if (m_w)
            frame()->setWindowState(frame()->windowState() & ~Qt::WindowMinimized);
    }
    void setUpdatesSuspended(bool suspended) override
    {
        if (m_w)
            m_w->setUpdatesEnabled(!suspended);
    }
    // A cross-cast from the widget to an interface its class may also implement; nullptr when it
    // doesn't or when the widget is gone.
    ICardWindow *cardWindow() override { return dynamic_cast<ICardWindow *>(m_w.data()); }
    IWorkWindow *workWindow() override { return dynamic_cast<IWorkWindow *>(m_w.data()); }
    ICardCommandTarget *commandTarget() override { return dynamic_cast<ICardCommandTarget *>(m_w.data()); }
    IRtbSaveTarget *rtbSaveTarget() override { return dynamic_cast<IRtbSaveTarget *>(m_w.data()); }

    QPointer<QWidget> m_w;

private:
    QMdiSubWindow *subWindow() const { return qobject_cast<QMdiSubWindow *>(m_w->parentWidget()); }
    // Minimising acts on the sub-window when there is one, so the state is read and set there.
    // Needs a live m_w: the callers check it first.
    QWidget *frame() const
    {
        QMdiSubWindow *sub = subWindow();
        return sub ? static_cast<QWidget *>(sub) : m_w.data();
    }
};

FormRegistry::~FormRegistry() = default;

FormRegistry &FormRegistry::instance()
{
    static FormRegistry r;
    return r;
}

void FormRegistry::add(QWidget *window)
{
    m_entries.push_back(std::make_unique<Entry>(window));
}

QList<IFormWindow *> FormRegistry::loadedWindows() const
{
    // Windows destroyed since the last look drop out here.
    std::erase_if(m_entries, [](const std::unique_ptr<Entry> &e) { return e->m_w.isNull(); });
    QList<IFormWindow *> out;
    for (const auto &e : m_entries)
        out << e.get();
    return out;
}

IFormWindow *FormRegistry::formOf(const QWidget *widget) const
{
    // The test of widget matters: entries of destroyed windows hold null and would match a null
    // argument.
    for (const auto &e : m_entries)
        if (widget && e->m_w == widget)
            return e.get();
    return nullptr;
}

QWidget *FormRegistry::widgetOf(IFormWindow *window)
{
    auto *e = dynamic_cast<Entry *>(window);
    return e ? e->m_w.data() : nullptr;
}

void FormRegistry::setFormTag(QWidget *window, const QString &tag)
{
    window->setProperty("vlFormTag", tag);
}

QString FormRegistry::formTag(const QWidget *window)
{
    return window->property("vlFormTag").toString();
}

} // namespace vl
