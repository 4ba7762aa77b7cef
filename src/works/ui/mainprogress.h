#pragma once

#include <QString>

namespace vl {

// Drives the main window's progress bar through a long loop: shown on construction, hidden on destruction,
// redrawn only when the whole percentage changes (not per row). Does nothing without a main window.
class MainProgress
{
public:
    MainProgress(const QString &status, int total);
    ~MainProgress();
    MainProgress(const MainProgress &) = delete;
    MainProgress &operator=(const MainProgress &) = delete;

    void step(int done);

private:
    QString m_status;
    int m_total;
    int m_shown = -1;
};

} // namespace vl
