#pragma once

#include "support/modalscripts.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"
#include "support/widgetfinder.h"

#include <QDialog>
#include <QLabel>
#include <functional>
#include <memory>

namespace vl::test {

// A program folder with its own settings file, the scripted seam, and modal dialogs shown and handed to
// the test's script instead of blocking.
class DialogTest : public ProgramFolderTest, protected WidgetFinder
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The script run on every modal dialog from now on; the dialog is shown first.
    void onModal(std::function<void(QDialog &)> script) { m_modals->onEvery(std::move(script)); }
    int modalRuns() const { return m_modals->runs(); }

    std::unique_ptr<ScriptedInteractive> ui;

private:
    std::unique_ptr<ModalScripts> m_modals;
};

} // namespace vl::test
