#pragma once

#include <QString>

#include <functional>

namespace vl {

// What a long loop over the grid's rows tells its window: the progress bar's text (a label, the whole
// percentage done and "%") and the number of rows done.
using RowProgressSink = std::function<void(const QString &text, qint32 done)>;

// Passes a loop's steps on to a sink only when the whole percentage changes, so the bar repaints at most once
// per percent however many rows there are. With no sink it does nothing.
class RowProgress
{
public:
    RowProgress(const RowProgressSink &sink, const QString &label, qint32 total);

    void step(qint32 done);

    // done of total in whole percent, a half rounded to the even neighbour; a loop of no rows counts as done.
    static int percent(qint32 done, qint32 total);

private:
    const RowProgressSink *m_sink;
    QString m_label;
    qint32 m_total;
    int m_shown = -1;
};

} // namespace vl
