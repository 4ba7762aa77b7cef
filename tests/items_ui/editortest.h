#pragma once

#include "items/ui/itemopeners.h"
#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"

#include <QDialog>
#include <memory>

namespace vl::test {

// A fresh catalogue with the real item editors installed, and a modal runner that shows each dialog, makes it
// the active window and runs the next script queued for its window name.
class EditorTest : public ItemTest, protected WidgetFinder
{
protected:
    void SetUp() override;
    void TearDown() override;

    using Script = ModalScripts::Script;
    void onModal(const QString &windowName, Script script) { m_modals->on(windowName, std::move(script)); }
    int shownCount(const QString &windowName) const { return m_modals->shownCount(windowName); }

    // Opened card windows, as "id#kind", and character maps.
    RecordingWindowFactory cards;
    // The real editors, without an owner.
    struct Editors : IItemEditors
    {
        EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override
        {
            return openCpsPfrEditor(nullptr, id, tipo, showCheck);
        }
        EditorResult EditUserDef(qint32 id, bool showCheck) override { return openUserDefEditor(nullptr, id, showCheck); }
        EditorResult EditLabel(qint32 id) override { return openLabelEditor(nullptr, id); }
    } editors;

private:
    std::unique_ptr<ModalScripts> m_modals;
};

} // namespace vl::test
