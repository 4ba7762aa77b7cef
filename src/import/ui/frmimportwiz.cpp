// The wizard's state through its steps: which step shows, what Next and Back do, the keys of the grid, the
// bulk editor it opens, and its closing.
#include "import/ui/frmimportwiz.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "import/importfields.h"
#include "import/ui/frmimportedit.h"
#include "import/ui/importopeners.h"
#include "import/ui/textgridmodel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>

namespace vl {

frmImportWiz::~frmImportWiz()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_loader) {
        m_loader->disconnect(this);
        m_loader->wait();
        delete m_loader;
    }
    delete m_editor;
    // The model reads m_grid, which is gone before the base destructor closes the views and they ask it for rows.
    delete m_model;
    m_model = nullptr;
}

frmImportEdit *frmImportWiz::editor() const
{
    return m_editor;
}

void frmImportWiz::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Import")));
    m_band->setIconKey(QStringLiteral("Import"));
    InitWizard();
    makeEditor();
    ShowStep(0);
    ImportPaths.CopyName = QStringLiteral("ImportFile.txt");
    ImportPaths.WorkDir = WorkFolder + QLatin1Char('/');
    ImportPaths.CopyPath = ImportPaths.WorkDir + ImportPaths.CopyName;
    if (!WorkFolder.isEmpty())
        CreateWorkFolder(WorkFolder);
    ResetDelimiterControls();
}

void frmImportWiz::InitWizard()
{
    m_next->setEnabled(false);
    m_back->hide();
    m_frame0->show();
    m_cmdNotepad->setEnabled(false);
    m_cmdFile->setEnabled(false);
    m_cmdBreakUp->setEnabled(false);
    m_checkAllmusic->hide();
    SparsCodes = vl::SparsCodes();
}

void frmImportWiz::ShowStep(qint16 step)
{
    m_frame0->setVisible(step == 0);
    m_frame2->setVisible(step == 2);
    CurrentStep = step;
    m_back->setVisible(step != 0);
    if (step == 2)
        m_next->setEnabled(false);
    SetStepHeader();
}

void frmImportWiz::SetStepHeader()
{
    if (CurrentStep == 0) {
        m_band->setTitle(QStringLiteral("Import data from file"));
        m_band->setHint(QStringLiteral("Please select the file and all required infos."));
    } else if (CurrentStep == 2) {
        m_band->setTitle(QStringLiteral("Final step"));
        m_band->setHint(QStringLiteral("If needed, click on Edit button. Click Import when ready."));
    }
}

void frmImportWiz::EnableNextButton()
{
    if (CurrentStep != 0)
        return;
    bool on = !ImportPaths.SourcePath.isEmpty() && Tipo != 0 && !isLoading();
    if (m_optCustom->isChecked())
        on = on && !m_txtDelimiter->text().isEmpty() && m_txtDelimiter->text() != QLatin1String("\"");
    m_next->setEnabled(on);
}

void frmImportWiz::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isLoading() && m_cancel) {
        m_cancel->store(true);
        return;
    }
    MdiChild::keyPressEvent(event);
}

void frmImportWiz::gridSelectionChanged()
{
    m_grid.clearSelection();
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    for (const QModelIndex &i : rows)
        m_grid.setSelected(i.row(), true);
    m_panel1->setText(rows.size() > 1 ? QStringLiteral("Selected items: %1").arg(rows.size()) : QString());
}

void frmImportWiz::cmdEdit()
{
    if (m_grid.rowCount() == 0)
        return;
    if (!m_editor)
        makeEditor();
    m_editor->Campi = AvailableFields;
    m_editor->setGrid(&m_grid);
    m_editor->show();
    m_editor->Form_Activate();
}

frmImportEdit *frmImportWiz::makeEditor()
{
    m_editor = new frmImportEdit(window());
    m_editor->reloadSource = [this] { PopolaGriglia(); };
    connect(m_editor, &frmImportEdit::gridEdited, this, [this] {
        m_model->gridChanged();
        gridRowsChanged();
    });
    return m_editor;
}

void frmImportWiz::gridRowsChanged()
{
    m_cmdImport->setEnabled(true);
}

void frmImportWiz::cmdBack()
{
    m_panel1->clear();
    if (CurrentStep == 2)
        ShowStep(0);
    if (CurrentStep == 0)
        EnableNextButton();
    if (m_editor)
        m_editor->hide();
}

bool frmImportWiz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lv && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdEdit();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            cmdRem();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void frmImportWiz::onClosing()
{
    if (m_cancel)
        m_cancel->store(true);
    showLoadProgress(-1);
    delete m_editor;
    m_importRs = {};
    m_grid.clear();
}

void openImportWizard(QWidget *area)
{
    auto *wiz = new frmImportWiz;
    auto *mdi = qobject_cast<QMdiArea *>(area);
    if (mdi) {
        QMdiSubWindow *frame = mdi->addSubWindow(wiz);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        mdi->setActiveSubWindow(frame);
    } else {
        wiz->setAttribute(Qt::WA_DeleteOnClose);
        wiz->show();
    }
}

} // namespace vl
