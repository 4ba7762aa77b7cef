/*
 * Runs the database cleanup from a dialog and reports on it. RunCleanup hands the work to
 * Cleanup::run, moves the progress bar from its callback, and afterwards adds the results to a
 * report that is shown line by line and also goes to a log file. The cleanup runs inside the
 * button's click, so the dialog paints itself explicitly and locks its buttons meanwhile.
 * m_running keeps the dialog open during the work, and m_mustRestart remembers that a run has
 * changed the database.
 */
#include "maintenance/ui/frmcleanup.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "maintenance/cleanup.h"
#include "platform/files/filefolders.h"
#include "platform/values/twips.h"
#include "core/ui/cprogressbar.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

namespace vl {

namespace {

const QString Warning = QStringLiteral("WARNING: DO NOT PERFORM ANY OTHER OPERATIONS.");
const QString Crlf = QStringLiteral("\r\n");

QRect twipsRect(int l, int t, int w, int h)
{
    return QRect(twipsToPx(l), twipsToPx(t), twipsToPx(w), twipsToPx(h));
}

} // namespace

frmCleanup::frmCleanup(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCleanup"), true)
{
    makeFixed(5415, 3795);
    setWindowTitle(QStringLiteral(" Database cleanup"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Cleanup")));
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setGeometry(twipsRect(0, 0, 5415, 700));
    m_band->setIconKey(QStringLiteral("Cleanup"));
    m_band->setTitle(QStringLiteral("Cleanup of the database"));
    m_band->setHint(QStringLiteral("If the cleanup occurs, the program will be restarted"));
    m_band->setHintWraps(true);

    m_picProgress = new QWidget(this);
    m_picProgress->setObjectName(QStringLiteral("picProgress"));
    m_picProgress->setGeometry(twipsRect(120, 780, 5115, 315));
    m_bar = new cProgressBar(m_picProgress);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setGeometry(m_picProgress->rect());
    m_bar->setMin(0);
    m_bar->setBackColor(0x8000000FLL);
    m_bar->setBarColor(0xC000C0);
    m_bar->setShowText(true);
    QFont f = m_bar->Font();
    f.setPointSize(8);
    m_bar->setFont(f);
    m_bar->setXpStyle(true);
    m_bar->setAppearance(1);
    m_bar->setBorderStyle(1);
    m_bar->setSegments(false);
    m_picProgress->hide();

    m_txt = new QPlainTextEdit(this);
    m_txt->setObjectName(QStringLiteral("txtMessage"));
    m_txt->setGeometry(twipsRect(120, 1140, 5115, 1815));
    m_txt->setReadOnly(true);
    m_txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt->setLineWrapMode(QPlainTextEdit::NoWrap);

    ButtonSeparator sep(this);
    sep.place();

    const std::array<std::pair<const char *, const char *>, 3> buttons = {
        {{"cmdStart", "Start"}, {"cmdCancel", "Cancel"}, {"cmdHelp", "Help"}}};
    std::array<QPushButton *, 3> b{};
    for (size_t k = 0; k < buttons.size(); ++k) {
        b[k] = new QPushButton(QString::fromLatin1(buttons[k].second), this);
        b[k]->setObjectName(QString::fromLatin1(buttons[k].first));
        b[k]->setGeometry(twipsRect(1860 + int(k) * 1140, 3360, 1125, 345));
        b[k]->setAutoDefault(false);
    }
    m_start = b[0];
    m_cancel = b[1];
    m_help = b[2];
    // Automatic defaults are off for all three buttons, so Start has to be made the default
    // explicitly.
    m_start->setDefault(true);
    setTabOrder(m_start, m_cancel);
    setTabOrder(m_cancel, m_help);
    connect(m_start, &QPushButton::clicked, this, [this] { RunCleanup(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelPressed(); });
    connect(m_help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    setHelpTopic(HelpContext::DatabaseCleanup);
}

QString frmCleanup::reportText() const
{
    return m_report;
}

// Appends "time, tab, text" to m_report and shows the whole report again, scrolled to its end.
// m_report stays the master copy, because the log entry is built from it. The immediate repaint is
// needed as no events are handled while RunCleanup is busy.
void frmCleanup::addLine(const QString &text)
{
    m_report += Cleanup::timeStamp(QDateTime::currentDateTime()) + QLatin1Char('\t') + text + Crlf;
    m_txt->setPlainText(m_report);
    m_txt->moveCursor(QTextCursor::End);
    m_txt->repaint();
}

void frmCleanup::RunCleanup()
{
    // Refuses a second start during a run, and any start without an open database.
    if (m_running || !Cn)
        return;
    m_running = true;
    // The new label is also a state: cancelPressed reads it to tell whether a run has been
    // started.
    m_cancel->setText(QStringLiteral("Done"));
    for (QPushButton *b : {m_start, m_cancel, m_help})
        b->setEnabled(false);
    m_report = Warning + Crlf;
    m_txt->setPlainText(m_report);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bar->setMax(Cleanup::StepCount);
    m_bar->setValue(0);
    m_bar->setText(QString());
    m_picProgress->show();
    addLine(QStringLiteral("CLEANUP IS STARTED"));
    // The bar follows the steps; their counts are told only once the commit has made them true.
    const Cleanup::RunResult r = Cleanup::run(*Cn, DataFolders.Documents, [this](int step, qint64) {
        // Steps count from 0, so finishing step 0 sets the bar to 1 and the last step, StepCount -
        // 1, fills it. The value is set before the text because the text takes its percentage from
        // the bar.
        m_bar->setValue(step + 1);
        m_bar->setText(QString::fromLatin1(Cleanup::stepTexts(step).progressLabel)
                       + QString::number(std::nearbyint(m_bar->Percent())) + QLatin1Char('%'));
        m_bar->Draw();
    });
    // On failure only the error is reported, without any counts. m_mustRestart is left alone, so a
    // restart owed to an earlier run still stands.
    if (!r.ok) {
        addLine(QStringLiteral("CLEANUP FAILED, NOTHING WAS CHANGED: ") + r.error);
    } else {
        for (int step = 0; step < r.counts.size(); ++step)
            addLine(Cleanup::resultText(step, r.counts.at(step)));
        for (const QString &line : Cleanup::keptFilesLines(r.filesNotRemoved))
            addLine(line);
        // Set but not cleared here: if a second run finds nothing to do, the restart made
        // necessary by the first is still due.
        if (r.changed())
            m_mustRestart = true;
        addLine(QStringLiteral("CLEANUP IS DONE."));
    }
    QApplication::restoreOverrideCursor();
    for (QPushButton *b : {m_start, m_cancel, m_help})
        b->setEnabled(true);
    m_picProgress->hide();
    // Cleared only after the buttons work again; until then done() ignores each attempt to close.
    m_running = false;
    // A log that cannot be written costs its entry only.
    Cleanup::appendLog(AppPath() + QStringLiteral("/Cleanup.log"), Cleanup::logEntry(m_report));
}

void frmCleanup::cancelPressed()
{
    // The button reads "Cancel" until the first run and "Done" afterwards, so only leaving without
    // a run clears the restart. Changing or translating the label means changing this test too.
    if (m_cancel->text() == QLatin1String("Cancel"))
        m_mustRestart = false;
    reject();
}

// Closing a dialog by reject() or by its window button ends up here, so this one test covers both.
// Closing during a run would take the dialog away while the progress callback still uses its bar.
void frmCleanup::done(int result)
{
    if (m_running)
        return;
    PlacedDialog::done(result);
}

} // namespace vl
