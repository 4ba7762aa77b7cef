#pragma once

#include <QString>

namespace vl {

// Progress of long file copies. The user interface shows it; without one nothing shows.
class IFileProgress
{
public:
    virtual ~IFileProgress() = default;
    virtual void begin(const QString &title, qint64 total) = 0;
    // False when the user asked to stop.
    virtual bool step(qint64 done) = 0;
    virtual void end() = 0;
};

IFileProgress &fileProgress();
void setFileProgress(IFileProgress *p); // nullptr: back to none

} // namespace vl
