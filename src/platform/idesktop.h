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

} // namespace vl
