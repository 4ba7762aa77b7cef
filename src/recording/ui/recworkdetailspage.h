#pragma once

#include "recording/ui/rectabpage.h"

namespace vl {

// Tab 4, "Work details": the excerpt name, performers and personages of one work on the recording. Laid out;
// it is filled and edited once the works can be edited.
class RecWorkDetailsPage : public RecTabPage
{
    Q_OBJECT
public:
    RecWorkDetailsPage(frmRec &editor, QWidget *parent);

    void loadTab() override {}
};

} // namespace vl
