#pragma once

#include "core/ui/placeddialog.h"
#include "html/websitebuilder.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vl {

class ButtonSeparator;
class HeaderBand;
class cProgressBar;

// Opens the options dialog over the main window; the launcher's opener.
void openWebBuilder(QWidget *owner);

// The folders a web site may never replace or hold: program, work, home, the data folders and the
// catalogue's folder.
QStringList WebSiteKeptFolders();

// " Web pages builder": which kinds the web site includes and how its pages are filtered.
class frmWeb : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmWeb(QWidget *owner = nullptr);
    ~frmWeb() override;

    void done(int result) override;
    // The options of the checked boxes.
    WebSiteOptions options() const;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ReadWebChecks();
    void SaveWebChecks();
    void UpdateStartButton();
    void checkClicked();
    void cmdStart_Click();

    HeaderBand *m_band = nullptr;
    std::array<QCheckBox *, 8> m_checks{};
    QPushButton *m_settings = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
    ButtonSeparator *m_sep = nullptr;
};

// The builder window: runs the build on a thread of its own, shows its progress, and opens the site when
// closed after a complete build.
class frmWebPages : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmWebPages(QWidget *owner = nullptr);
    ~frmWebPages() override;

    WebSiteOptions Options;
    int TickMs = 1000;                                 // Timer1's interval; the run starts on its second tick
    std::function<void(WebSiteBuilder &)> BuilderHook; // tests: sees the builder before it runs

    bool running() const { return m_thread.joinable() && !m_finished; }
    void cmdCancel_Click();
    void cmdClose_Click();
    // The window goes only once the writers have stopped (its close box, a close by the program).
    void reject() override;

protected:
    void onLoad() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Timer1_Timer();
    void StartBuild();
    void poll();
    void finish();
    // The files the run left out of the site, so that the user learns what it lacks.
    void tellSkipped(const QStringList &log);
    void stopRun();

    std::array<QLabel *, 2> m_label{};
    cProgressBar *m_bar = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_cancel = nullptr;
    ButtonSeparator *m_sep = nullptr;
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;
    QTimer *m_poll = nullptr;
    int m_ticks = 0;
    bool m_cancelled = false;
    bool m_buildOk = false;
    QString m_pagesCreatedText;
    std::unique_ptr<WebSiteBuilder> m_builder;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    WebSiteOutcome m_outcome = WebSiteOutcome::Cancelled;
};

} // namespace vl
