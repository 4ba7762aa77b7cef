/*
 * Lets the user choose personages from a list file and hands their names back. The caller sets
 * Filename before the dialog runs, loading fills the list from that file, and Import copies the
 * selected names to Personages and sets RetBool. Each row carries a flag that tells personages
 * from headings, and both the filling and the import depend on it. The widgets have no layout;
 * resizeEvent places them.
 */
#include "works/ui/frmimportpers.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"
#include "works/personagefile.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace vl {

namespace {
// True on a personage row and false on a heading. Import goes by this flag, as bold type and
// colour are only for show.
constexpr int IsPersonageRole = Qt::UserRole + 1;
}

frmImportPers::frmImportPers(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmImportPers"), true)
{
    setHelpTopic(HelpContext::WorkEditor);
    setMinimumSize(twipsToPx(7700) - 16, twipsToPx(5400) - 40);
    // The child widgets do not exist yet. Qt holds back the resize event of a hidden widget until
    // it is shown, and by then resizeEvent can use them.
    resize(twipsToPx(7700), twipsToPx(5400));
    m_band = new HeaderBand(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LV"));
    m_list->setHeaderLabels({QStringLiteral("Personage")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see when the list loses the focus.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelectedCount(); });
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("picBtn"));
    m_buttons->resize(twipsToPx(2550), twipsToPx(375));
    m_import = new QPushButton(QStringLiteral("Import"), m_buttons);
    m_import->setObjectName(QStringLiteral("cmdImport"));
    m_import->setGeometry(0, 0, twipsToPx(1215), twipsToPx(375));
    // FillPersonageList enables the button at the first personage. A file that cannot be read, or
    // that holds only headings, leaves just Cancel.
    m_import->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_buttons);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(twipsToPx(1335), 0, twipsToPx(1215), twipsToPx(375));
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("SB"));
    m_status->setSizeGripEnabled(false);
    connect(m_import, &QPushButton::clicked, this, [this] {
        // Walks the rows rather than selectedItems(), whose order need not be that of the list.
        // Headings can be selected as well, so the flag is tested: a selected heading with two
        // selected personages gives two names.
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_list->topLevelItem(i);
            if (item->isSelected() && item->data(0, IsPersonageRole).toBool())
                Personages << item->text(0);
        }
        RetBool = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        RetBool = false;
        reject();
    });
}

void frmImportPers::onLoad()
{
    setWindowTitle(QStringLiteral(" Import personages"));
    m_band->setIconKey(QStringLiteral("Pers"));
    m_band->setTitle(QStringLiteral("Import personages"));
    m_band->setHint(QStringLiteral("Select all the personages to import."));
    FillPersonageList();
}

// When the file cannot be read, the reason is shown and the dialog stays open with an empty list
// and Import disabled.
void frmImportPers::FillPersonageList()
{
    QString error;
    const auto lines = ReadPersonageFile(Filename, &error);
    if (!lines) {
        msgBox(error, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Import personages"));
        return;
    }
    const QIcon pers = IconRegistry::icon(ImageList::IL16, QStringLiteral("Pers"));
    for (const PersonageLine &l : *lines) {
        auto *item = new QTreeWidgetItem(m_list, {l.text});
        item->setData(0, IsPersonageRole, !l.heading);
        if (l.heading) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
            item->setForeground(0, QApplication::palette().color(QPalette::Highlight));
        } else {
            item->setIcon(0, pers);
            m_import->setEnabled(true);
        }
    }
    m_list->resizeColumnToContents(0);
}

// Counts selected rows, headings included, and shows a message only from two upwards; a smaller
// selection blanks the status bar.
void frmImportPers::ShowSelectedCount()
{
    const auto n = m_list->selectedItems().size();
    m_status->showMessage(n > 1 ? QStringLiteral("Selected items: %1").arg(n) : QString());
}

bool frmImportPers::eventFilter(QObject *watched, QEvent *event)
{
    // Only clears the count; the event still goes on to the base class, so the list handles its
    // loss of focus as usual.
    if (watched == m_list && event->type() == QEvent::FocusOut)
        m_status->clearMessage();
    return PlacedDialog::eventFilter(watched, event);
}

// The band keeps the top, the status bar the bottom and the buttons a fixed strip above it, while
// the list takes the rest. With a height of 360, a band of 60, a status bar of 20, a buttonsH of
// 38 and a top gap of 9 pixels, the list gets 233. qMax keeps the height from going negative in a
// very low window.
void frmImportPers::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    const int band = m_band->height();
    const int statusH = m_status->sizeHint().height();
    const int buttonsH = m_buttons->height() + twipsToPx(200);
    m_status->setGeometry(0, height() - statusH, width(), statusH);
    m_list->setGeometry(twipsToPx(120), band + twipsToPx(130), width() - twipsToPx(240),
                        qMax(0, height() - band - statusH - buttonsH - twipsToPx(130)));
    // Placed from the list's bottom edge, so the list's geometry must be set first.
    m_buttons->move(width() - twipsToPx(120) - m_buttons->width(), m_list->geometry().bottom() + twipsToPx(100));
}

// An empty list and no value differ: Import with no personage selected returns an empty list, and
// Cancel returns nullopt.
std::optional<QStringList> openImportPersonages(QWidget *owner, const QString &file)
{
    frmImportPers dlg(owner);
    dlg.Filename = file;
    dlg.runModal();
    if (!dlg.RetBool)
        return std::nullopt;
    return dlg.Personages;
}

} // namespace vl
