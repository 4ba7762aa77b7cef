#pragma once

#include <QString>

namespace vl {

// Reads the table of contents of the audio CD in one drive as a MediaToc: the start frame of every track
// and then the lead-out frame, blank-separated. The drive's real lead-out is used, so the disc id computed
// from the text is the one every CDDB server knows.
class cMCI
{
public:
    // True when the table of contents was read; `drive` is the drive text as the user picked it.
    bool InitMediaToc(const QString &drive);
    // The MediaToc of the last successful read; empty when there was none.
    QString GetTOC() const { return m_toc; }

private:
    QString m_toc;
};

} // namespace vl
