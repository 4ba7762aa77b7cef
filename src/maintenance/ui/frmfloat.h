#pragma once

#include <QWidget>

namespace vl {

// The small window "Performing maintenance........." shown while the exit maintenance runs; takes no input.
class frmFloat : public QWidget
{
    Q_OBJECT
public:
    explicit frmFloat(QWidget *parent = nullptr);

    // Runs the exit maintenance, then closes the window (it stays open after the backup-folder message).
    void DoMaintenance();
};

} // namespace vl
