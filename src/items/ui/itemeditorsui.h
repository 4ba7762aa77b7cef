#pragma once

#include "items/iitemeditors.h"

class QWidget;

namespace vl {

// Opens the item editors of this library over the main window. The recording editor and the migration
// dialog belong to their own libraries: the program derives from this class as they arrive.
class ItemEditorsUi : public IItemEditors
{
public:
    explicit ItemEditorsUi(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }

    EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override;
    EditorResult EditUserDef(qint32 id, bool showCheck) override;
    EditorResult EditLabel(qint32 id) override;
    void Unload(IFormWindow *window) override;

private:
    QWidget *m_owner;
};

} // namespace vl
