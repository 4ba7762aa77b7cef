/*
 * Builds a tool window of column operations over the wizard's TextGrid and carries out its
 * buttons. The owner sets Campi, the grid and reloadSource; each activation then hands the column
 * names to the tabs. Apply takes a snapshot, lets the tabs change the cells and announces it with
 * gridEdited; Undo puts that one snapshot back. The grid belongs to the caller, and the window
 * lets go of it when closed.
 */
#include "import/ui/frmimportedit.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "import/textgrid.h"
#include "core/ui/grideditortabs.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

frmImportEdit::frmImportEdit(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmImportEdit"), false)
{
    setWindowTitle(QStringLiteral(" Edit item(s)"));
    setModal(false);
    setWindowFlag(Qt::Tool);
    setHelpTopic(HelpContext::ImportEditor);
    auto *lay = new QVBoxLayout(this);
    m_tabs = new GridEditorTabs(this);
    lay->addWidget(m_tabs);
    auto *row = new QHBoxLayout;
    auto *charLink = new QPushButton(QStringLiteral("Special characters"), this);
    charLink->setObjectName(QStringLiteral("cmdChar"));
    charLink->setFlat(true);
    charLink->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Charmap")));
    // With autoDefault off, focus on this button does not take Enter away from Apply, the default
    // button.
    charLink->setAutoDefault(false);
    row->addWidget(charLink);
    row->addStretch();
    auto button = [this, row](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    auto *apply = button("cmdApply", QStringLiteral("Apply"), QStringLiteral("Apply changes"));
    m_undo = button("cmdUndo", QStringLiteral("Undo"), QStringLiteral("Undo changes"));
    auto *reload = button("cmdReload", QStringLiteral("Reload"), QStringLiteral("Reload the file"));
    auto *close = button("cmdClose", QStringLiteral("Close"), QString());
    auto *help = button("cmdHelp", QStringLiteral("Help"), QString());
    lay->addLayout(row);
    apply->setDefault(true);
    m_undo->setEnabled(false);
    connect(apply, &QPushButton::clicked, this, [this] { cmdApply(); });
    connect(m_tabs, &GridEditorTabs::applyRequested, this, [this] { cmdApply(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { cmdUndo(); });
    connect(reload, &QPushButton::clicked, this, [this] { cmdReload(); });
    // Close only hides the window, so its grid and snapshot stay; the close box ends in closeEvent
    // and deletes it.
    connect(close, &QPushButton::clicked, this, [this] { hide(); });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(charLink, &QPushButton::clicked, this, [] { OpenNewFormChar(); });
    resize(sizeHint().expandedTo(QSize(460, 330)));
}

void frmImportEdit::setGrid(TextGrid *grid)
{
    m_grid = grid;
    m_tabs->setGrid(grid);
}

void frmImportEdit::Form_Activate()
{
    m_tabs->setColumns(Campi);
    m_tabs->refreshColumns();
}

void frmImportEdit::changeEvent(QEvent *event)
{
    PlacedDialog::changeEvent(event);
    // ActivationChange comes on losing activation as well as on gaining it; only the gain
    // refreshes the columns.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmImportEdit::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window; the wizard makes a fresh one next time.
    m_grid = nullptr;
    // deleteLater runs once control is back in the event loop, so the tabs drop the grid now.
    m_tabs->setGrid(nullptr);
    PlacedDialog::closeEvent(event);
    deleteLater();
}

void frmImportEdit::cmdApply()
{
    if (!m_grid)
        return;
    // Taken before apply, which changes the cells in place.
    m_snapshot = m_grid->snapshot();
    if (!m_tabs->apply())
        return;
    m_undo->setEnabled(true);
    emit gridEdited();
}

void frmImportEdit::cmdUndo()
{
    if (m_grid)
        m_grid->restore(m_snapshot);
    m_undo->setEnabled(false);
    emit gridEdited();
}

void frmImportEdit::cmdReload()
{
    // An empty std::function throws when called, so an unset callback is skipped.
    if (reloadSource)
        reloadSource();
    // The snapshot belongs to the rows from before the reload.
    m_undo->setEnabled(false);
}

} // namespace vl
