/*
 * Takes the place of the program's modal loop: each dialog is shown, handed to the next script
 * queued under its object name, and closed, and its result goes back to the caller.
 */
#include "support/modalscripts.h"

#include "platform/ui/modalrunner.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {

ModalScripts::ModalScripts(bool activate) : m_activate(activate)
{
    setModalRunner([this](QDialog &d) { return run(d); });
}

ModalScripts::~ModalScripts()
{
    // The runner holds this object's address, so it must be removed before the object goes.
    setModalRunner({});
    for (const auto &[name, queue] : m_scripts)
        EXPECT_TRUE(queue.empty()) << "no window " << name.toStdString() << " was shown for a script";
}

int ModalScripts::run(QDialog &d)
{
    m_shown << d.objectName();
    d.show();
    if (m_activate) {
        d.activateWindow();
        // The dialog's own window with the keys: QWindow::isActive() is also true while its owner has them.
        EXPECT_TRUE(QTest::qWaitFor([&d] { return QGuiApplication::focusWindow() == d.windowHandle(); }, 10000))
            << d.objectName().toStdString() << " did not get the keys";
    }
    auto &queue = m_scripts[d.objectName()];
    if (!queue.empty()) {
        // Taken off the queue before it runs, since a script may open another dialog and enter
        // run() again.
        Script script = std::move(queue.front());
        queue.pop_front();
        script(d);
    } else if (m_every) {
        m_every(d);
    }
    // A script may leave the dialog open; the caller expects it to be finished.
    if (d.isVisible())
        d.close();
    return d.result();
}

} // namespace vl::test
