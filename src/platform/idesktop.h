#pragma once

#include <QString>
#include <QUrl>

namespace vl {

// The desktop's handlers for documents, folders and addresses. Tests install one that records the requests.
class IDesktop
{
public:
    virtual ~IDesktop() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

IDesktop &desktop();
void setDesktop(IDesktop *d); // nullptr: back to the desktop's own handlers

// Progress of long file operations (copy, delete). The user interface shows it; without one nothing shows.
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
