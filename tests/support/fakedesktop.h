#pragma once

#include "platform/desktop/idesktop.h"

#include <QList>
#include <QUrl>

namespace vl::test {

// Records the addresses handed to the desktop instead of opening them; refuse plays a desktop with no
// handler for them.
class RecordingDesktop : public IDesktop
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return !refuse;
    }
    QList<QUrl> opened;
    bool refuse = false;
};

} // namespace vl::test
