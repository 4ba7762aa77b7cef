/*
 * Turns row counts into percentage text and calls the sink when the percentage changes.
 */
#include "import/rowprogress.h"

#include "platform/values/vbhelpers.h"

namespace vl {

// Keeps a pointer to sink, which must outlive this object.
RowProgress::RowProgress(const RowProgressSink &sink, const QString &label, qint32 total)
    : m_sink(sink ? &sink : nullptr), m_label(label), m_total(total)
{}

void RowProgress::step(qint32 done)
{
    if (!m_sink)
        return;
    const int p = percent(done, m_total);
    if (p == m_shown)
        return;
    m_shown = p;
    (*m_sink)(m_label + QString::number(p) + QLatin1Char('%'), done);
}

int RowProgress::percent(qint32 done, qint32 total)
{
    if (total <= 0)
        return 100;
    // 1 of 200 gives 0.5, shown as 0; 3 of 200 gives 1.5, shown as 2.
    return int(vb::RoundHalfEven(double(done) * 100.0 / double(total)));
}

} // namespace vl
