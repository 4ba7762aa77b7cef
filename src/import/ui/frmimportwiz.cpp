// The wizard's frame: its steps, the buttons and the status bar; which step shows, what Back does, and its
// closing. Next and the load are in frmimportwizload.cpp.
#include "import/ui/frmimportwiz.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "import/textsourcereader.h"
#include "import/ui/frmimportedit.h"
#include "import/ui/importgridstep.h"
#include "import/ui/importopeners.h"
#include "import/ui/importsourcestep.h"
#include "import/ui/importwizwidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

namespace vl {

using importwiz::makeButton;

frmImportWiz::frmImportWiz(QWidget *parent)
    : MdiChild(QStringLiteral("frmImportWiz"), QStringLiteral("frmImportWiz"), parent)
{
    setWindowTitle(QStringLiteral(" Import data from file"));
    // setSourceReader can replace this default; the pointer is to const, so the wizard only reads
    // through it.
    m_reader = std::make_shared<TextSourceReader>();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_band = new HeaderBand(this);
    outer->addWidget(m_band);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    m_source = new ImportSourceStep(this);
    m_source->setObjectName(QStringLiteral("Frame(0)"));
    m_gridStep = new ImportGridStep(this);
    m_gridStep->setObjectName(QStringLiteral("Frame(2)"));
    body->addWidget(m_source);
    body->addWidget(m_gridStep);
    outer->addLayout(body, 1);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("LineSep(0)"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    auto *help = m_help = makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    m_back = makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("< Back"));
    m_next = makeButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next >"));
    m_close = makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    buttons->addWidget(help);
    buttons->addStretch();
    // Laid out in this row, Stop becomes a child of the wizard and not of the grid step, so
    // disabling m_gridStep in setImporting leaves it usable.
    buttons->addWidget(m_gridStep->stopButton());
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("SB"));
    sb->setSizeGripEnabled(false);
    m_panel1 = new QLabel(sb);
    m_panel1->setObjectName(QStringLiteral("SB.Panel1"));
    sb->addWidget(m_panel1, 1);
    outer->addWidget(sb);

    connect(help, &QPushButton::clicked, this, [this] { SendHelpKey(this); });
    connect(m_back, &QPushButton::clicked, this, [this] { cmdBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    connect(m_source, &ImportSourceStep::changed, this, [this] { EnableNextButton(); });
    connect(m_gridStep, &ImportGridStep::importingChanged, this, [this](bool on) { setImporting(on); });
    connect(m_gridStep, &ImportGridStep::statusText, m_panel1, &QLabel::setText);
    setHelpContextId(this, HelpContext::ImportWizard);
    resize(760, 560);
}

frmImportWiz::~frmImportWiz()
{
    // The flag goes up before the wait below, so the reading thread can see it and end early.
    if (m_cancel)
        m_cancel->store(true);
    if (m_loader) {
        // Disconnecting first keeps a late signal from reaching a half-destroyed wizard. The wait
        // must come before the delete, because destroying a QThread that still runs ends the
        // program.
        m_loader->disconnect(this);
        m_loader->wait();
        delete m_loader;
    }
}

void frmImportWiz::setSourceReader(std::shared_ptr<const TextSourceReader> reader)
{
    m_reader = std::move(reader);
}

void frmImportWiz::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Import")));
    m_band->setIconKey(QStringLiteral("Import"));
    m_next->setEnabled(false);
    m_back->hide();
    m_source->show();
    m_gridStep->makeEditor();
    ShowStep(0);
    m_paths.CopyName = QStringLiteral("ImportFile.txt");
    m_paths.WorkDir = WorkFolder + QLatin1Char('/');
    // A WorkFolder of "D:/work" gives "D:/work/ImportFile.txt".
    m_paths.CopyPath = m_paths.WorkDir + m_paths.CopyName;
    if (!WorkFolder.isEmpty())
        CreateWorkFolder(WorkFolder);
    m_source->ResetDelimiterControls();
}

// Expects 0 or 2; another number would hide both steps. It turns Next off for the final step but
// does not turn it on again for the first, so a caller going back must follow with
// EnableNextButton, as cmdBack does.
void frmImportWiz::ShowStep(qint16 step)
{
    m_source->setVisible(step == 0);
    m_gridStep->setVisible(step == 2);
    m_currentStep = step;
    m_back->setVisible(step != 0);
    if (step == 2)
        m_next->setEnabled(false);
    if (m_currentStep == 0) {
        m_band->setTitle(QStringLiteral("Import data from file"));
        m_band->setHint(QStringLiteral("Please select the file and all required infos."));
    } else if (m_currentStep == 2) {
        m_band->setTitle(QStringLiteral("Final step"));
        m_band->setHint(QStringLiteral("If needed, click on Edit button. Click Import when ready."));
    }
}

void frmImportWiz::EnableNextButton()
{
    // The source step can report a change at any time; without this test one arriving in the final
    // step could turn Next on there.
    if (m_currentStep != 0)
        return;
    // Next stays off during a load, so a second one cannot be started from the button.
    m_next->setEnabled(m_source->isComplete() && !isLoading());
}

void frmImportWiz::keyPressEvent(QKeyEvent *event)
{
    // Escape only raises the flag and the window stays open; the load ends when its thread
    // notices. With no load running the key goes on to MdiChild.
    if (event->key() == Qt::Key_Escape && isLoading() && m_cancel) {
        m_cancel->store(true);
        return;
    }
    MdiChild::keyPressEvent(event);
}

void frmImportWiz::cmdBack()
{
    m_panel1->clear();
    if (m_currentStep == 2)
        ShowStep(0);
    // m_currentStep is read afresh: coming from step 2, ShowStep has just made it 0, so both
    // branches run.
    if (m_currentStep == 0)
        EnableNextButton();
    if (frmImportEdit *editor = m_gridStep->editor())
        editor->hide();
}

void frmImportWiz::onClosing()
{
    // This only asks the load to stop; the destructor is what waits for the thread.
    if (m_cancel)
        m_cancel->store(true);
    showLoadProgress(-1);
    m_gridStep->clearRows(true);
}

// Calls must come in pairs, true then false. A second true would record the controls as disabled,
// and a false with nothing recorded reads an invalid property as false and disables them.
void frmImportWiz::setImporting(bool importing)
{
    static const char *const wasEnabled = "vlEnabledBeforeImport";
    const QList<QWidget *> controls{m_source, m_gridStep, m_back, m_next, m_close, m_help};
    for (QWidget *w : controls) {
        if (importing) {
            // The state is kept on the widget itself. Next, for example, is off in the final step,
            // so it is recorded as false and stays off after the import.
            w->setProperty(wasEnabled, w->isEnabled());
            w->setEnabled(false);
        } else {
            w->setEnabled(w->property(wasEnabled).toBool());
        }
    }
}

void openImportWizard(QWidget *area)
{
    auto *wiz = new frmImportWiz;
    // The cast gives null for a null area or one that is not a QMdiArea; the wizard then opens as
    // a window of its own.
    auto *mdi = qobject_cast<QMdiArea *>(area);
    if (mdi) {
        QMdiSubWindow *frame = mdi->addSubWindow(wiz);
        // The frame is the window that closes here and it owns the wizard, so deleting the frame
        // deletes both.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        mdi->setActiveSubWindow(frame);
    } else {
        wiz->setAttribute(Qt::WA_DeleteOnClose);
        wiz->show();
    }
}

} // namespace vl
