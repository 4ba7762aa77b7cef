/*
 * Previews the works of an opened catalogue file in a plain grid and tells the caller whether to
 * import them. The caller sets RsFile and Intestazione, calls FillGrid, runs the dialog modally if
 * that returned true, and then reads RetBool. The recordset is borrowed: FillGrid copies its
 * fields into the list as text, and done drops the pointer. The report is therefore made from the
 * list's model, not from the file.
 */
#include "works/ui/frmcatimport.h"

#include "core/helpcontexts.h"
#include "core/reports.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "platform/desktop/iinteractive.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/values/twips.h"
#include "works/ui/mainprogress.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vl {

frmCatImport::frmCatImport(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCatImport"), false)
{
    setWindowTitle(QStringLiteral(" Catalog preview"));
    setWindowFlag(Qt::Tool);
    setMinimumSize(twipsToPx(6500), twipsToPx(4700));
    // The first parts are twips, 1440 to the inch, while the added 80 and 60 are already pixels.
    // At 96 dpi a pixel is 15 twips, so the width is 6435 / 15 + 80 = 509.
    resize(twipsToPx(6435) + 80, twipsToPx(4350) + 60);
    setHelpTopic(HelpContext::CatalogPreview);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("Frame"));
    auto *fl = new QVBoxLayout(frame);
    fl->setContentsMargins(twipsToPx(120), twipsToPx(130), twipsToPx(120), 0);
    m_lv = new ItemListView;
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows keep the order in which the recordset returned them.
    m_lv->setHeaderSortEnabled(false);
    m_lv->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight); "
                                       "border-bottom: 1px solid palette(midlight); }"));
    fl->addWidget(m_lv);
    // The list's rows open nothing: Enter there is the dialog's.
    m_lv->installEventFilter(this);
    layout->addWidget(frame, 1);
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("picBottom"));
    auto *bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(twipsToPx(120), twipsToPx(60), twipsToPx(120), twipsToPx(60));
    bl->addStretch(1);
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(twipsToPx(1125), twipsToPx(345));
        // A button with the focus takes Enter; elsewhere Enter presses Import.
        b->setAutoDefault(true);
        bl->addWidget(b);
        return b;
    };
    QPushButton *report = button("cmdReport", QStringLiteral("Report"));
    QPushButton *import = m_import = button("cmdImport", QStringLiteral("Import"));
    QPushButton *cancel = button("cmdCancel", QStringLiteral("Cancel"));
    QPushButton *help = button("cmdHelp", QStringLiteral("Help"));
    import->setDefault(true);
    layout->addWidget(bottom);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("SB"));
    layout->addWidget(sb);
    connect(report, &QPushButton::clicked, this, &frmCatImport::MakePreviewReport);
    // RetBool is set before accept() ends the modal run, because the caller looks at RetBool and
    // not at the dialog's result. Closing the window in another way leaves it at its initial
    // false.
    connect(import, &QPushButton::clicked, this, [this] {
        RetBool = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        RetBool = false;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });

    ItemListModel *model = m_lv->listModel();
    // FillGrid puts field i of a record into column i without looking at names, so these captions
    // must stay in the recordset's field order.
    const QStringList captions{QStringLiteral("Title"),       QStringLiteral("Subtitle"),
                               QStringLiteral("Opus#"),       QStringLiteral("Main work"),
                               QStringLiteral("Year"),        QStringLiteral("Catalog genre"),
                               QStringLiteral("Global genre")};
    model->setColumnCount(int(captions.size()));
    for (int i = 0; i < captions.size(); ++i)
        model->setHeaderText(i, captions[i]);
}

void frmCatImport::onLoad()
{
    m_band->setTitle(Intestazione + QStringLiteral(" preview"));
    m_band->setHint(QStringLiteral("Import the Composer Catalog."));
    m_band->setIconKey(QStringLiteral("Preview"));
}

// Without a recordset nothing is filled and no message appears. A failure while reading empties
// the list, shows the reason and rejects the dialog, so the caller must not run it after false.
bool frmCatImport::FillGrid()
{
    ensureLoaded();
    if (!RsFile)
        return false;
    try {
        const QList<QVariantList> rows = RsFile->getRows();
        MainProgress progress(QStringLiteral("Loading catalog "), int(rows.size()));
        QList<ItemListRow> items;
        items.reserve(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QStringList texts;
            for (const QVariant &v : rows.at(r))
                texts << PersistedRecordset::toText(v);
            // The id is 0 in every row, as the works are not in the catalogue yet; rows here
            // cannot be told apart by id.
            items.append(ItemListRow{0, texts, QString(), {}});
            // Steps count from 1: with 40 rows the first reports 1 and the last 40, the total
            // given to the progress.
            progress.step(r + 1);
        }
        m_lv->listModel()->setRows(items);
        m_lv->autoSizeColumns();
    } catch (const std::exception &e) {
        m_lv->listModel()->clear();
        msgBox(QString::fromUtf8(e.what()), MsgButtons::Ok, MsgIcon::Critical);
        // reject() ends in done(), which also clears RsFile.
        reject();
        return false;
    }
    return true;
}

void frmCatImport::MakePreviewReport()
{
    ListReport(Intestazione + QStringLiteral(" preview"), {QStringLiteral("Works")}, *m_lv->model());
}

bool frmCatImport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lv && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric pad carries KeypadModifier, so that one is masked out. With Ctrl,
        // Shift or Alt held the key goes on to the base class.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_import->click();
            return true;
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

// Accepting and rejecting both pass through here, so the borrowed pointer does not outlast the
// dialog's run.
void frmCatImport::done(int result)
{
    RsFile = nullptr;
    PlacedDialog::done(result);
}

} // namespace vl
