#pragma once

#include "recording/ui/rectabpage.h"

class QTreeWidget;

namespace vl {

// Tab 3, "Works": the works on the recording under their composers, as stored. Its commands come with the
// editing of works; until then they stay off.
class RecWorksPage : public RecTabPage
{
    Q_OBJECT
public:
    RecWorksPage(frmRec &editor, QWidget *parent);

    void loadTab() override; // FillWorksTree

private:
    QTreeWidget *m_tree;
};

} // namespace vl
