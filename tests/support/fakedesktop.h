#pragma once

#include "platform/idesktop.h"

#include <QList>
#include <QUrl>

namespace vl::test {

// Records the addresses handed to the desktop instead of opening them.
class RecordingDesktop : public IDesktop
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

} // namespace vl::test
