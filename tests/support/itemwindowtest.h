#pragma once

#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <memory>

namespace vl::test {

// A fresh catalogue with the program's settings file and data folders in the test's program folder, and a
// modal runner that shows each dialog, makes it the active window and runs the next script queued for its
// window name: what every test of the editors and their windows starts from.
class ItemWindowTest : public ItemTest, protected WidgetFinder
{
protected:
    void SetUp() override;
    void TearDown() override;

    using Script = ModalScripts::Script;
    void onModal(const QString &windowName, Script script) { m_modals->on(windowName, std::move(script)); }
    int shownCount(const QString &windowName) const { return m_modals->shownCount(windowName); }

private:
    std::unique_ptr<ModalScripts> m_modals;
};

} // namespace vl::test
