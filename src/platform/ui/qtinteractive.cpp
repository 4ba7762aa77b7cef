/*
 * Turns each request for a message, a text, a file, a folder, a colour, a font or printer settings
 * into a modal Qt dialog, and the user's choice back into the program's own result types. The
 * calls share one path: pick the owner with dialogOwner(), hold a KeysBackToOwner for it, fill the
 * dialog from the request, run it, then translate the answer. The program title, used where a
 * request brings none, is the only state kept between calls. The dialogs are run by Qt directly,
 * not through execModal(), so a runner set with setModalRunner() does not see them.
 */
#include "platform/ui/qtinteractive.h"

#include "platform/ui/modalrunner.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <utility>

namespace vl {

QtInteractive::QtInteractive(QString programTitle) : m_programTitle(std::move(programTitle)) {}

QWidget *QtInteractive::dialogOwner()
{
    // A window that never set the property yields an invalid QVariant, which reads as false, so
    // ordinary windows need no marking.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(OwnsStartDialogs).toBool())
            return w;
    // Null while no window of the program is active: the dialog then has no parent and
    // KeysBackToOwner does nothing.
    return QApplication::activeWindow();
}

namespace {

// A window over one that stays on top (the splash) must stay on top too, or a window manager puts it under.
void keepAboveOwner(QWidget *dialog)
{
    // The owner is read back as the dialog's parent, so the dialog must have been built with it.
    // Call this before the dialog is shown, since changing window flags hides a visible widget.
    const QWidget *owner = dialog->parentWidget();
    if (owner && owner->property(QtInteractive::OwnsStartDialogs).toBool())
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace

QString QtInteractive::titleOr(const QString &title) const
{
    return title.isEmpty() ? m_programTitle : title;
}

MsgResult QtInteractive::message(const MessageRequest &r)
{
    QWidget *owner = dialogOwner();
    // Declared before the box so that it is destroyed after it: by the time the keys are handed
    // back, the box is no longer the active modal window, which would stop the hand-over.
    const KeysBackToOwner keysBack(owner);
    QMessageBox box(owner);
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

    // One list serves three uses: the buttons shown, the default button's number and the
    // translation of the answer. Its order is the order defaultButton counts in, wherever the
    // platform's style places the buttons on screen.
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
    // defaultButton counts from 1 and is pulled into range: with Yes and No, 0 gives Yes and 5
    // gives No. The list must not be empty here, as the upper bound would fall below the lower, so
    // a new button set needs a case above that fills it.
    const int def = std::clamp(r.defaultButton, 1, int(buttons.size())) - 1;
    box.setDefaultButton(buttons.at(def).first);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &b : buttons)
        if (b.first == pressed)
            return b.second;
    // Reached when exec() returned something other than one of the offered buttons; the answer
    // then depends on the button set alone.
    return dismissAnswer(r.buttons);
}

std::optional<QString> QtInteractive::input(const InputRequest &r)
{
    QWidget *owner = dialogOwner();
    const KeysBackToOwner keysBack(owner);
    QInputDialog dlg(owner);
    keepAboveOwner(&dlg);
    dlg.setWindowTitle(titleOr(r.title));
    dlg.setLabelText(r.prompt);
    dlg.setTextValue(r.defaultText);
    // Cancelling gives no value, while accepting an empty box gives an empty string, so a caller
    // can tell the two apart.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    QString text = dlg.textValue();
    // The dialog itself does not limit typing; the text is cut afterwards. With a maximum of 5,
    // "abcdefg" comes back as "abcde"; zero or less means no limit.
    if (r.maxLength > 0)
        text.truncate(r.maxLength);
    return text;
}

QStringList QtInteractive::qtFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, and a last description without a pattern is dropped.
    // "Text|*.txt;*.md|All|*.*" becomes "Text (*.txt *.md)" and "All (*)"; an empty filter gives
    // an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, also those without an extension.
        for (QString &p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");
        // Both places are filled in one call, so a "%2" inside a description stays as it is.
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    return out;
}

FileDialogResult QtInteractive::fileDialog(const FileDialogRequest &r)
{
    QWidget *owner = dialogOwner();
    const KeysBackToOwner keysBack(owner);
    QFileDialog dlg(owner, titleOr(r.title), r.initialDir);
    keepAboveOwner(&dlg);
    const QStringList filters = qtFilters(r.filter);
    // The list shows each entry's own text; the patterns Qt reads from the end of the filter are not repeated.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setNameFilters(filters);
    // filterIndex counts from 1; a number outside the list leaves the dialog's own first choice.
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
    // Stays -1 when the full filter text is not found, which is what lets the loop below run.
    qsizetype chosen = filters.indexOf(selected);
    // Compares the part before the last " (", so "Text (old) (*.txt)" is matched as "Text (old)".
    // Where two entries show the same text, the first is reported.
    for (qsizetype i = 0; chosen < 0 && i < filters.size(); ++i)
        if (filters.at(i).left(filters.at(i).lastIndexOf(QLatin1String(" ("))).simplified() == selected)
            chosen = i;
    // Back to counting from 1: the first entry gives 1, and no match gives 0.
    result.filterIndex = int(chosen) + 1;
    return result;
}

std::optional<QString> QtInteractive::folder(const FolderRequest &r)
{
    QWidget *owner = dialogOwner();
    const KeysBackToOwner keysBack(owner);
    QFileDialog dlg(owner, titleOr(r.title), r.initialDir);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    // value(0) yields an empty string for an empty list, so cancelling and accepting without a
    // path both end as no value.
    const QString dir = dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QColor> QtInteractive::color(const QColor &initial, const QString &title)
{
    QWidget *owner = dialogOwner();
    const KeysBackToOwner keysBack(owner);
    const QColor c = QColorDialog::getColor(initial, owner, titleOr(title));
    // Qt reports a cancelled colour dialog by an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtInteractive::font(const QFont &initial, const QString &title)
{
    bool ok = false;
    QWidget *owner = dialogOwner();
    const KeysBackToOwner keysBack(owner);
    const QFont f = QFontDialog::getFont(&ok, initial, owner, titleOr(title));
    // On Cancel Qt hands back the initial font, so only the flag tells a choice from a cancel.
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QColor> QtInteractive::colorDialog(const ColorRequest &r)
{
    // The dialog's custom colours are process-wide; setting them on every call forgets the user's own.
    const int n = std::min(int(r.customColors.size()), QColorDialog::customCount());
    // Colours beyond the dialog's number of slots are ignored, and slots beyond the request's list
    // keep what they held.
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, r.customColors.at(i));
    return color(r.initial, r.title);
}

// Nothing is printed here. The printer object carries the request into the dialog, which writes
// the user's choices into it, and the result is read from it afterwards.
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
    // Keeps the first page at 1 or more and the last no lower than the first: 0 to 5 becomes 1 to
    // 5, and 4 to 0 becomes 4 to 4. With neither given, no range is set.
    if (r.fromPage > 0 || r.toPage > 0)
        printer.setFromTo(std::max(1, r.fromPage), std::max(r.fromPage, r.toPage));

    QWidget *owner = dialogOwner();
    const KeysBackToOwner keysBack(owner);
    QPrintDialog dlg(&printer, owner);
    dlg.setWindowTitle(titleOr(r.title));
    if (r.maxPage > 0)
        dlg.setMinMax(std::max(1, r.minPage), r.maxPage);
    // Starts from the dialog's present options, so that flags other than the two set here survive.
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
    // Reverses the coding used for the request; a duplex mode other than these two comes back as
    // 0.
    result.duplex = printer.duplex() == QPrinter::DuplexLongSide  ? 1
                  : printer.duplex() == QPrinter::DuplexShortSide ? 2
                                                                  : 0;
    // Both flags are false when the user chose neither a page range nor the selection, as when
    // printing everything.
    result.printRange = printer.printRange() == QPrinter::PageRange;
    result.printSelection = printer.printRange() == QPrinter::Selection;
    return result;
}

} // namespace vl
