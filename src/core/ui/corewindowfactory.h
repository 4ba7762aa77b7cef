#pragma once

#include "core/iwindowfactory.h"

class QWidget;

namespace vl {

// Opens the windows of the application core: the input box and the character map. The program derives
// its own factory from this one as the other windows arrive.
class CoreWindowFactory : public IWindowFactory
{
public:
    // owner: the main window, over which every modal window is shown.
    explicit CoreWindowFactory(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }

    QString inputBox(const InputBoxArgs &args) override;
    void charMap() override;

private:
    QWidget *m_owner;
};

} // namespace vl
