#pragma once

#include <QtGlobal>

namespace vl {

// The main window's progress bar and the hourglass over a long media command: "Progress: " and the
// rounded percentage after each item; hidden again when the command ends, however it ends.
class MediaProgress
{
public:
    explicit MediaProgress(qint32 maximum);
    ~MediaProgress();
    MediaProgress(const MediaProgress &) = delete;
    MediaProgress &operator=(const MediaProgress &) = delete;

    void step(qint32 value);
    void finish();

private:
    bool m_done = false;
};

} // namespace vl
