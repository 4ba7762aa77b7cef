#include "support/modalscripts.h"

#include "platform/ui/modalrunner.h"

#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {

ModalScripts::ModalScripts(bool activate) : m_activate(activate)
{
    setModalRunner([this](QDialog &d) { return run(d); });
}

ModalScripts::~ModalScripts()
{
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    auto &queue = m_scripts[d.objectName()];
    if (!queue.empty()) {
        Script script = std::move(queue.front());
        queue.pop_front();
        script(d);
    } else if (m_every) {
        m_every(d);
    }
    if (d.isVisible())
        d.close();
    return d.result();
}

} // namespace vl::test
