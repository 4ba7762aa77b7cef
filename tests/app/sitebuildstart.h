#pragma once

#include "html/ui/frmweb.h"
#include "html/websitebuilder.h"
#include "support/windowinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace vl::test {

// A watch of the program (ProgramEndFixture::runProgram) once Tools, Web pages builder was chosen: it starts the
// build of the recordings' pages from the options window; at the build's tenth page atTenthPage runs once, on the
// writer's thread, and the writers then wait for the build's cancel, so that every page after it is one a writer
// had under way.
class SiteBuildStart
{
public:
    explicit SiteBuildStart(std::function<void(WebSiteBuilder &)> atTenthPage) : m_atTenthPage(std::move(atTenthPage))
    {}

    void operator()()
    {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal || m_started)
            return;
        if (modal->objectName() == QLatin1String("frmWeb") && !m_chosen) {
            m_chosen = true;
            StartRecordings(modal);
        } else if (auto *pages = qobject_cast<frmWebPages *>(modal)) {
            m_started = true;
            pages->BuilderHook = [this](WebSiteBuilder &builder) {
                builder.setPageHook([this, b = &builder](const QString &) {
                    if (b->pagesWritten() >= 10 && !m_reached.exchange(true))
                        m_atTenthPage(*b);
                    if (m_reached)
                        while (!b->cancelled())
                            std::this_thread::sleep_for(std::chrono::milliseconds(2));
                });
            };
        }
    }
    bool reachedTheTenthPage() const { return m_reached; }

    // Chooses the recordings' pages in the options window and its Start. Start runs the build window's loop: given
    // from a watch of its own, it would hold that watch, whose timer does not fire again while its call is under way.
    static void StartRecordings(QDialog *options)
    {
        QTimer::singleShot(0, options, [options] {
            auto *recordings = options->findChild<QCheckBox *>(QStringLiteral("CheckArr(2)"));
            if (!recordings->isChecked())
                WindowInput::click(recordings);
            WindowInput::clickButton(*options, QStringLiteral("cmdStart"));
        });
    }

private:
    std::function<void(WebSiteBuilder &)> m_atTenthPage;
    bool m_chosen = false;
    bool m_started = false;
    std::atomic<bool> m_reached{false};
};

} // namespace vl::test
