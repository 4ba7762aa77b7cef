#pragma once

#include "core/ui/placeddialog.h"
#include "works/workdata.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// Renames, in place, the musical-key names of one language.
class frmKeys : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmKeys(QWidget *owner = nullptr);

    qint32 Id = 0;        // in: the language
    bool RetBool = false; // out: names were saved

protected:
    void onLoad() override;

private:
    void itemEdited(QTreeWidgetItem *item);
    QList<NamedId> listed() const;
    void ok();

    QTreeWidget *m_list;
    QList<NamedId> m_loaded;
    bool m_filling = false;
};

// True when names were saved.
bool openKeysEditor(QWidget *owner, qint32 language);

} // namespace vl
