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

// Hands a document, folder or address to the desktop. When no handler takes it, the user is told what
// could not be opened and why; false then.
bool openOnDesktop(const QUrl &url);

} // namespace vl
