#pragma once

#include "recording/ui/rectabpage.h"

class QTreeWidget;

namespace vl {

// Tab 2, "Artists": the recording's composers and performers as stored. Its commands come with the editing
// of artists; until then they stay off.
class RecArtistsPage : public RecTabPage
{
    Q_OBJECT
public:
    RecArtistsPage(frmRec &editor, QWidget *parent);

    void loadTab() override; // FillComposerList, FillPerformerList

    QTreeWidget &composers() const { return *m_lists[0]; }
    QTreeWidget &performers() const { return *m_lists[1]; }
    bool hasArtists() const;

private:
    QTreeWidget *m_lists[2];
};

} // namespace vl
