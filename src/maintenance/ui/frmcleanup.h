#pragma once

#include "core/ui/placeddialog.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vl {

class cProgressBar;
class HeaderBand;

// The database clean-up: Start runs the eleven steps in one transaction and shows their report, which is
// also appended to Cleanup.log. MustRestart tells the main window, once the window has closed, that a run
// changed the catalogue.
class frmCleanup : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmCleanup(QWidget *owner = nullptr);

    bool MustRestart() const { return m_mustRestart; }
    QString reportText() const;
    // Start, as its button runs it.
    void RunCleanup();

    void done(int result) override;

private:
    void addLine(const QString &text);
    void cancelPressed();

    HeaderBand *m_band;
    QWidget *m_picProgress;
    cProgressBar *m_bar;
    QPlainTextEdit *m_txt;
    QPushButton *m_start;
    QPushButton *m_cancel;
    QPushButton *m_help;
    QString m_report;
    bool m_mustRestart = false;
    bool m_running = false;
};

} // namespace vl
