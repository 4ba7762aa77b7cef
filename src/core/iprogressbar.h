#pragma once

#include <QString>

namespace vl {

// The main window's progress bar as long operations drive it.
class IProgressBar
{
public:
    virtual ~IProgressBar() = default;
    virtual void setMin(qint32 v) = 0;
    virtual void setMax(qint32 v) = 0;
    virtual void setValue(qint32 v) = 0;
    virtual void setText(const QString &text) = 0;
    // Position between Min and Max in percent, not rounded.
    virtual double percent() const = 0;
};

} // namespace vl
