#pragma once

#include <QtGlobal>

namespace vl {

// What the shared refresh procedures call on an open work window; the defaults do nothing.
class IWorkWindow
{
public:
    virtual ~IWorkWindow() = default;
    virtual void LoadAllElements() {}
    virtual qint32 CpsId() const { return 0; }
    // Repaints the window in the work colours of ColorSettings.
    virtual void LeggiColoriForm() {}
};

} // namespace vl
