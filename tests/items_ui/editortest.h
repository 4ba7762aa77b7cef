#pragma once

#include "items/ui/itemopeners.h"
#include "support/itemwindowtest.h"
#include "support/recordingwindowfactory.h"

#include <QDialog>

namespace vl::test {

// The real item editors installed over the shared start of the window tests.
class EditorTest : public ItemWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opened card windows, as "id#kind", and character maps.
    RecordingWindowFactory cards;
    // The real editors, without an owner.
    struct Editors : IItemEditors
    {
        EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override
        {
            return openCpsPfrEditor(nullptr, id, tipo, showCheck);
        }
        EditorResult EditUserDef(qint32 id, bool showCheck) override
        {
            return openUserDefEditor(nullptr, id, showCheck);
        }
        EditorResult EditLabel(qint32 id) override { return openLabelEditor(nullptr, id); }
    } editors;
};

} // namespace vl::test
