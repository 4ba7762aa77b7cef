/*
 * Shows the imported catalogue files in a modal dialog with a list for reading only. openCatList
 * builds the dialog on the stack and runs it; onLoad reads the records through the shared
 * connection, turns each into a row and hands them to the model in one go. Nothing is returned to
 * the caller.
 */
#include "works/ui/frmcatlist.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "platform/values/twips.h"
#include "works/catalogimport.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vl {

namespace {
Q_LOGGING_CATEGORY(lcCatList, "vl.catlist")

QString regionalDate(const QString &stored)
{
    // Text that does not fit this pattern comes back unchanged. "2024-03-05 14:30:00" is shown in
    // the locale's short form, while "2024-03-05" has no time, fails to parse and is shown as
    // stored.
    const QDateTime dt = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? QLocale().toString(dt, QLocale::ShortFormat) : stored;
}
} // namespace

frmCatList::frmCatList(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCatList"), false)
{
    setWindowTitle(QStringLiteral(" Imported catalogs"));
    setMinimumSize(twipsToPx(6100), twipsToPx(2700));
    resize(twipsToPx(7000), twipsToPx(4200));
    setHelpTopic(HelpContext::CatalogList);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("Frame"));
    auto *fl = new QVBoxLayout(frame);
    fl->setContentsMargins(twipsToPx(130), twipsToPx(130), twipsToPx(130), twipsToPx(40));
    m_lv = new ItemListView;
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows are painted on the viewport, a widget of its own, so the role is set on both.
    m_lv->setBackgroundRole(QPalette::Button);
    m_lv->viewport()->setBackgroundRole(QPalette::Button);
    fl->addWidget(m_lv);
    layout->addWidget(frame, 1);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("SB"));
    layout->addWidget(sb);
}

void frmCatList::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Catalog")));
    m_band->setIconKey(QStringLiteral("Catalog"));
    m_band->setTitle(QStringLiteral("Imported catalogs"));
    m_band->setHint(QStringLiteral("List imported catalogs (show only)."));
    ItemListModel *model = m_lv->listModel();
    model->setColumnCount(3);
    model->setHeaderText(0, QStringLiteral("Composer"));
    model->setHeaderText(1, QStringLiteral("File Name"));
    model->setHeaderText(2, QStringLiteral("Date added"));
    QList<ItemListRow> rows;
    // A failed read goes to the log without a message; with no rows gathered, the user sees the
    // same line as for an empty list.
    try {
        for (const ImportedCatalog &c : CatalogImport::List(*Cn))
            rows.append(
                ItemListRow{c.id, {c.cpsName, c.fileName, regionalDate(c.dateAdded)}, QStringLiteral("Catalog"), {}});
    } catch (const std::exception &e) {
        qCWarning(lcCatList) << "imported catalogs:" << e.what();
    }
    // This red line stands in the Composer column with id 0 and no icon, so the list is not left
    // blank.
    if (rows.isEmpty())
        rows.append(ItemListRow{0, {QStringLiteral("No imported catalogs")}, QString(), QColor(255, 0, 0)});
    model->setRows(rows);
    m_lv->autoSizeColumns();
}

void openCatList(QWidget *owner)
{
    frmCatList w(owner);
    w.runModal();
}

} // namespace vl
