#include "platform/ui/qtinteractive.h"

#include "platform/filefolders.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QSettings>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vl {

QtInteractive::QtInteractive(QString programTitle) : m_programTitle(std::move(programTitle)) {}

QWidget *QtInteractive::dialogOwner()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(OwnsStartDialogs).toBool())
            return w;
    return QApplication::activeWindow();
}

namespace {

// A window over one that stays on top (the splash) must stay on top too, or a window manager puts it under.
void keepAboveOwner(QWidget *dialog)
{
    const QWidget *owner = dialog->parentWidget();
    if (owner && owner->property(QtInteractive::OwnsStartDialogs).toBool())
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Qt's dialogs keep their settings in the user's configuration folder (QtProject.conf), written as each one
// closes. A run as root with the user's home leaves that folder and file the user's.
class QtSettingsOwner
{
public:
    QtSettingsOwner()
    {
        if (::geteuid() != 0)
            return;
        m_file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        MakeFolderPath(QFileInfo(m_file).absolutePath());
    }
    ~QtSettingsOwner()
    {
        if (!m_file.isEmpty())
            TakeFolderOwner(m_file);
    }
    QtSettingsOwner(const QtSettingsOwner &) = delete;
    QtSettingsOwner &operator=(const QtSettingsOwner &) = delete;

private:
    QString m_file;
};

// Under root, a folder made with the dialog's New Folder takes the owner and group of the folder it is made in.
// Only a folder that was not there when the dialog came to its folder is taken: a folder of root's that was
// there stays root's. (A desktop's own dialog makes its folders out of the program's sight.)
void giveNewFoldersTheirFoldersOwner(QFileDialog &dialog)
{
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (::geteuid() != 0 || !model)
        return;
    using Entry = std::pair<quint64, quint64>; // device, inode
    // The folders each folder the dialog came to held then (the last time).
    const auto foldersThere = std::make_shared<QHash<QString, QSet<Entry>>>();
    const auto look = [foldersThere](const QString &folder) {
        if (folder.isEmpty())
            return;
        QSet<Entry> &held = (*foldersThere)[folder];
        held.clear();
        for (const QFileInfo &sub : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (struct stat st{}; ::lstat(QFile::encodeName(sub.absoluteFilePath()).constData(), &st) == 0)
                held.insert({st.st_dev, st.st_ino});
    };
    look(model->rootPath());
    QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog, look);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog,
                     [model, foldersThere](const QModelIndex &parent, int first, int last) {
                         const auto held = foldersThere->constFind(model->filePath(parent));
                         if (held == foldersThere->cend())
                             return;
                         for (int row = first; row <= last; ++row) {
                             const QString path = model->filePath(model->index(row, 0, parent));
                             struct stat st
                             {};
                             if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
                                 && !held->contains({st.st_dev, st.st_ino}))
                                 TakeFolderOwner(path);
                         }
                     });
}

} // namespace

QString QtInteractive::titleOr(const QString &title) const
{
    return title.isEmpty() ? m_programTitle : title;
}

MsgResult QtInteractive::message(const MessageRequest &r)
{
    QMessageBox box(dialogOwner());
    keepAboveOwner(&box);
    box.setWindowTitle(titleOr(r.title));
    box.setText(r.text);
    switch (r.icon) {
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::None:
        break;
    }
    if (r.systemModal)
        box.setWindowModality(Qt::ApplicationModal);

    QList<std::pair<QMessageBox::StandardButton, MsgResult>> buttons;
    switch (r.buttons) {
    case MsgButtons::Ok:
        buttons = {{QMessageBox::Ok, MsgResult::Ok}};
        break;
    case MsgButtons::OkCancel:
        buttons = {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    case MsgButtons::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, MsgResult::Abort},
                   {QMessageBox::Retry, MsgResult::Retry},
                   {QMessageBox::Ignore, MsgResult::Ignore}};
        break;
    case MsgButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, MsgResult::Yes},
                   {QMessageBox::No, MsgResult::No},
                   {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    case MsgButtons::YesNo:
        buttons = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
        break;
    case MsgButtons::RetryCancel:
        buttons = {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const auto &b : buttons)
        set |= b.first;
    box.setStandardButtons(set);
    const int def = std::clamp(r.defaultButton, 1, int(buttons.size())) - 1;
    box.setDefaultButton(buttons.at(def).first);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &b : buttons)
        if (b.first == pressed)
            return b.second;
    return dismissAnswer(r.buttons);
}

std::optional<QString> QtInteractive::input(const InputRequest &r)
{
    QInputDialog dlg(dialogOwner());
    keepAboveOwner(&dlg);
    dlg.setWindowTitle(titleOr(r.title));
    dlg.setLabelText(r.prompt);
    dlg.setTextValue(r.defaultText);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    QString text = dlg.textValue();
    if (r.maxLength > 0)
        text.truncate(r.maxLength);
    return text;
}

QStringList QtInteractive::qtFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, also those without an extension.
        for (QString &p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    return out;
}

FileDialogResult QtInteractive::fileDialog(const FileDialogRequest &r)
{
    const QtSettingsOwner qtSettings;
    QFileDialog dlg(dialogOwner(), titleOr(r.title), r.initialDir);
    keepAboveOwner(&dlg);
    giveNewFoldersTheirFoldersOwner(dlg);
    const QStringList filters = qtFilters(r.filter);
    // The list shows each entry's own text; the patterns Qt reads from the end of the filter are not repeated.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        dlg.selectNameFilter(filters.at(r.filterIndex - 1));
    if (!r.defaultExt.isEmpty())
        dlg.setDefaultSuffix(r.defaultExt);
    switch (r.mode) {
    case FileDialogRequest::Mode::Open:
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogRequest::Mode::OpenMultiple:
        dlg.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogRequest::Mode::Save:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        break;
    }
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    FileDialogResult result;
    if (dlg.exec() != QDialog::Accepted)
        return result;
    result.accepted = true;
    result.files = dlg.selectedFiles();
    // With the patterns hidden the dialog may name the entry by its shown text alone.
    const QString selected = dlg.selectedNameFilter();
    qsizetype chosen = filters.indexOf(selected);
    for (qsizetype i = 0; chosen < 0 && i < filters.size(); ++i)
        if (filters.at(i).left(filters.at(i).lastIndexOf(QLatin1String(" ("))).simplified() == selected)
            chosen = i;
    result.filterIndex = int(chosen) + 1;
    return result;
}

std::optional<QString> QtInteractive::folder(const FolderRequest &r)
{
    const QtSettingsOwner qtSettings;
    QFileDialog dlg(dialogOwner(), titleOr(r.title), r.initialDir);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    giveNewFoldersTheirFoldersOwner(dlg);
    const QString dir = dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QColor> QtInteractive::color(const QColor &initial, const QString &title)
{
    const QtSettingsOwner qtSettings; // the custom colours
    const QColor c = QColorDialog::getColor(initial, dialogOwner(), titleOr(title));
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtInteractive::font(const QFont &initial, const QString &title)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, dialogOwner(), titleOr(title));
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QColor> QtInteractive::colorDialog(const ColorRequest &r)
{
    // The dialog's custom colours are process-wide; setting them on every call forgets the user's own.
    const int n = std::min(int(r.customColors.size()), QColorDialog::customCount());
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, r.customColors.at(i));
    return color(r.initial, r.title);
}

PrintResult QtInteractive::print(const PrintRequest &r)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!r.printerName.isEmpty())
        printer.setPrinterName(r.printerName);
    printer.setCopyCount(std::max(1, r.copies));
    printer.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDuplex(r.duplex == 1   ? QPrinter::DuplexLongSide
                      : r.duplex == 2 ? QPrinter::DuplexShortSide
                                      : QPrinter::DuplexNone);
    if (r.fromPage > 0 || r.toPage > 0)
        printer.setFromTo(std::max(1, r.fromPage), std::max(r.fromPage, r.toPage));

    QPrintDialog dlg(&printer, dialogOwner());
    dlg.setWindowTitle(titleOr(r.title));
    if (r.maxPage > 0)
        dlg.setMinMax(std::max(1, r.minPage), r.maxPage);
    QAbstractPrintDialog::PrintDialogOptions options = dlg.options();
    options.setFlag(QAbstractPrintDialog::PrintSelection, r.selectionEnabled);
    options.setFlag(QAbstractPrintDialog::PrintPageRange, r.pageRangeEnabled || r.maxPage > 0);
    dlg.setOptions(options);

    PrintResult result;
    if (dlg.exec() != QDialog::Accepted)
        return result;
    result.accepted = true;
    result.printerName = printer.printerName();
    result.fromPage = printer.fromPage();
    result.toPage = printer.toPage();
    result.copies = printer.copyCount();
    result.collate = printer.collateCopies();
    result.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    result.duplex = printer.duplex() == QPrinter::DuplexLongSide  ? 1
                  : printer.duplex() == QPrinter::DuplexShortSide ? 2
                                                                  : 0;
    result.printRange = printer.printRange() == QPrinter::PageRange;
    result.printSelection = printer.printRange() == QPrinter::Selection;
    return result;
}

} // namespace vl
