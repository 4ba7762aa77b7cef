/*
 * Puts file, colour, font and print questions to the user through interactive(), and help calls to
 * the installed engine. Each Show method builds its request from the properties and, when the user
 * accepts, writes the answers back into them; otherwise it ends in failed, which returns false or
 * throws. The page setters keep Min, FromPage, ToPage and Max in ascending order by moving the
 * others. The current printer and the help engine are shared by all instances.
 */
#include "winutil/clscommondialog.h"

#include "platform/desktop/iinteractive.h"
#include "winutil/dialogerror.h"
#include "winutil/olecolor.h"

#include <QFileInfo>

namespace vl {

namespace {

// Empty until setHelpEngine is called, which ShowHelp tests for. As a local static it is
// constructed on first use, whatever the order of static initialisation.
clsCommonDialog::HelpEngine &helpEngine()
{
    static clsCommonDialog::HelpEngine engine;
    return engine;
}

constexpr QChar Nul(u'\0');

} // namespace

CurrentPrinter &currentPrinter()
{
    static CurrentPrinter printer;
    return printer;
}

void clsCommonDialog::setHelpEngine(HelpEngine engine)
{
    helpEngine() = std::move(engine);
}

// The flag hides the stored count without losing it: clearing the flag brings it back.
qint16 clsCommonDialog::Copies() const
{
    return (Flags & PD_USEDEVMODECOPIESANDCOLLATE) ? qint16(1) : m_copies;
}

// Despite its name, atLeastOne turns values below 1 into 0, so -3 is stored as 0.
void clsCommonDialog::setCopies(qint16 v)
{
    m_copies = atLeastOne(v);
}

// With Max 3, FromPage 1 and ToPage 2, setMin(5) raises all three to 5.
void clsCommonDialog::setMin(qint16 v)
{
    m_min = atLeastOne(v);
    for (qint16 *p : {&m_max, &m_fromPage, &m_toPage})
        if (*p < v)
            *p = m_min;
}

// With ToPage 9, FromPage 6 and Min 1, setMax(4) lowers both pages to 4 and leaves Min alone.
void clsCommonDialog::setMax(qint16 v)
{
    m_max = atLeastOne(v);
    for (qint16 *p : {&m_toPage, &m_fromPage, &m_min})
        if (*p > v)
            *p = m_max;
}

// A page outside the limits widens them instead of being refused: with Min 1, Max 5 and ToPage 3,
// setFromPage(7) also moves Max and ToPage to 7.
void clsCommonDialog::setFromPage(qint16 v)
{
    m_fromPage = atLeastOne(v);
    if (m_max < v)
        m_max = m_fromPage;
    if (m_min > v)
        m_min = m_fromPage;
    if (m_toPage < v)
        m_toPage = m_fromPage;
}

// With Min 3 and FromPage 4, setToPage(2) lowers both to 2.
void clsCommonDialog::setToPage(qint16 v)
{
    m_toPage = atLeastOne(v);
    if (m_max < v)
        m_max = m_toPage;
    if (m_min > v)
        m_min = m_toPage;
    if (m_fromPage > v)
        m_fromPage = m_toPage;
}

// Never returns true, so callers can return its result directly. The code is stored before the
// throw, so ExtendedError can be read after catching; with record false the earlier code stays.
bool clsCommonDialog::failed(const char *source, qint32 extendedError, bool record)
{
    if (record)
        m_extendedError = extendedError;
    if (CancelError)
        throw DialogError(DialogError::Cancel, QString::fromLatin1(source), QStringLiteral("Cancel."));
    return false;
}

// After a failure an open has cleared Filename while a save has kept it; FilterIndex and the file
// title change only on success.
bool clsCommonDialog::fileDialog(bool save)
{
    // The name field holds at most the buffer less its terminator; a size below 1 means the usual 256.
    const int bufferSize = MaxFileSize < 1 ? 256 : MaxFileSize;
    FileDialogRequest r;
    r.mode =
        save ? FileDialogRequest::Mode::Save
             : ((Flags & OFN_ALLOWMULTISELECT) ? FileDialogRequest::Mode::OpenMultiple : FileDialogRequest::Mode::Open);
    r.title = p_DialogTitle;
    r.filter = Filter;
    r.filterIndex = FilterIndex < 1 ? 1 : FilterIndex;
    r.initialDir = InitDir;
    r.fileName = Filename.left(bufferSize - 1);
    r.defaultExt = DefaultExt;
    r.confirmOverwrite = true; // never replace a user's file without asking

    const FileDialogResult result = interactive().fileDialog(r);
    const char *source = save ? "FileSaveDialog" : "FileOpenDialog";
    // An accepted answer without files counts as a cancel, which also keeps files.front() below
    // valid.
    if (!result.accepted || result.files.isEmpty()) {
        if (!save)
            Filename.clear();
        return failed(source, 0, !save);
    }

    QString name;
    QString title;
    if (result.files.size() == 1) {
        name = result.files.front();
        title = QFileInfo(name).fileName();
    } else {
        // Several files: the folder, then the names, as one list; the caller gets the folder.
        const QString folder = QFileInfo(result.files.front()).absolutePath();
        QString all = folder;
        for (const QString &f : result.files)
            all += Nul + QFileInfo(f).fileName();
        // The 2 stands for the closing pair of terminators: folder "/a" with b.jpg and c.jpg takes
        // 2 + 6 + 6 = 14 characters, so the buffer must hold 16.
        if (all.size() + 2 > bufferSize) {
            if (!save)
                Filename.clear();
            return failed(source, FNERR_BUFFERTOOSMALL, !save);
        }
        name = folder;
    }
    if (name.size() + 1 > bufferSize) {
        if (!save)
            Filename.clear();
        return failed(source, FNERR_BUFFERTOOSMALL, !save);
    }
    FilterIndex = result.filterIndex;
    Filename = name;
    m_fileTitle = title;
    return true;
}

bool clsCommonDialog::ShowOpen()
{
    m_extendedError = 0;
    return fileDialog(false);
}

bool clsCommonDialog::ShowSave()
{
    return fileDialog(true);
}

// Greys from white downwards: i = 1 gives 0xEFEFEF and i = 15 gives 0x0F0F0F. The three channels
// are equal, so their order in the value does not matter.
QList<QColor> clsCommonDialog::customColorRamp()
{
    QList<QColor> ramp;
    for (int i = 0; i < 16; ++i)
        ramp << colorFromRgbValue(0xFFFFFF - i * 0x101010);
    return ramp;
}

bool clsCommonDialog::ShowColor()
{
    m_extendedError = 0;
    ColorRequest r;
    r.title = p_DialogTitle;
    // Without CC_RGBINIT the caller's Color is ignored.
    r.initial = colorFromRgbValue((Flags & CC_RGBINIT) ? Color : 0);
    r.customColors = customColorRamp();
    const std::optional<QColor> chosen = interactive().colorDialog(r);
    if (!chosen)
        return failed("ColorDialog", 0);
    Color = rgbValueFromColor(*chosen);
    return true;
}

bool clsCommonDialog::ShowFont()
{
    m_extendedError = 0;
    QFont initial;
    if (!FontName.isEmpty())
        initial.setFamily(FontName);
    if (FontSize > 0)
        initial.setPointSize(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikethru);
    const std::optional<QFont> chosen = interactive().font(initial, p_DialogTitle);
    if (!chosen)
        return failed("FontDialog", 0);
    FontName = chosen->family();
    // Fractions are cut, so 10.5 becomes 10. A font sized in pixels reports -1, which the next
    // ShowFont treats as no size given.
    FontSize = qint16(chosen->pointSizeF() > 0 ? int(chosen->pointSizeF()) : chosen->pointSize());
    // Medium and demi-bold count as bold too.
    FontBold = chosen->weight() > QFont::Normal;
    FontItalic = chosen->italic();
    FontUnderline = chosen->underline();
    FontStrikethru = chosen->strikeOut();
    return true;
}

bool clsCommonDialog::ShowHelp()
{
    m_extendedError = 0;
    // The engine is tested first because calling an empty std::function throws.
    if (helpEngine() && helpEngine()(HelpFile, m_helpCommand))
        return true;
    return failed("HelpDialog", 0);
}

bool clsCommonDialog::ShowPrinter()
{
    m_extendedError = 0;
    CurrentPrinter &current = currentPrinter();
    PrintRequest r;
    r.title = p_DialogTitle;
    r.printerName = current.name;
    r.fromPage = m_fromPage;
    r.toPage = m_toPage;
    r.minPage = m_min;
    r.maxPage = m_max;
    r.copies = std::max<int>(1, m_copies);
    r.landscape = current.landscape;
    r.duplex = current.duplex;
    r.selectionEnabled = !(Flags & PD_NOSELECTION);
    r.pageRangeEnabled = !(Flags & PD_NOPAGENUMS);
    const PrintResult result = interactive().print(r);
    if (!result.accepted)
        return failed("PrintDialog", 0);

    // Drops the answers of an earlier run before setting the new ones. Bits mean different things
    // per dialog: 0x1 is PD_SELECTION here but CC_RGBINIT in ShowColor.
    Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE);
    if (result.printSelection)
        Flags |= PD_SELECTION;
    if (result.printRange)
        Flags |= PD_PAGENUMS;
    if (result.collate)
        Flags |= PD_COLLATE;
    m_fromPage = qint16(result.fromPage);
    m_toPage = qint16(result.toPage);
    m_copies = qint16(result.copies);
    // An answer without a name keeps the earlier printer.
    if (!result.printerName.isEmpty())
        current.name = result.printerName;
    current.copies = result.copies;
    current.duplex = result.duplex;
    current.landscape = result.landscape;
    return true;
}

int clsCommonDialog::countDelimiters(const QString &sFiles, QChar vSearchChar)
{
    return int(sFiles.count(vSearchChar));
}

QStringList clsCommonDialog::GetAllFiles(const QString &sFname)
{
    QStringList out;
    qsizetype start = 0;
    const int n = countDelimiters(sFname, Nul);
    // "/home/a.jpg", with or without a closing NUL, gives "/home" and "a.jpg"; "/a.jpg" has a
    // single separator and gives "/" and "a.jpg". Two or more NULs mean a list that starts with
    // the folder.
    if (n == 1 || n == 0) {
        // One path: its folder (a root keeps its separator), then its name.
        const qsizetype last = sFname.lastIndexOf(u'/', n == 1 ? sFname.indexOf(Nul) : -1);
        const int seps = countDelimiters(sFname, u'/');
        if (last < 0) {
            out << QString();
        } else {
            out << (seps > 1 ? sFname.left(last) : sFname.left(last + 1));
        }
        start = last + 1;
        if (n == 0) {
            // Without a terminator the whole rest is the one name.
            out << sFname.mid(start);
            return out;
        }
    } else {
        const qsizetype first = sFname.indexOf(Nul);
        out << sFname.left(first);
        start = first + 1;
    }
    for (qsizetype i = start; i < sFname.size(); ++i) {
        const qsizetype end = sFname.indexOf(Nul, i);
        if (end < 0)
            break;
        out << sFname.mid(i, end - i);
        // Rests on the NUL just found, so the loop's ++i starts the next name behind it.
        i = end;
    }
    return out;
}

} // namespace vl
