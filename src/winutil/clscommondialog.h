#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace vl {

// Open, save, colour, font and print dialogs and the help call, one question per instance. Set the
// properties, call one Show method, read the results back. A cancel raises DialogError 32755 when
// CancelError is set, else the method returns false.
class clsCommonDialog
{
public:
    // Dialog flags the class understands (the others are kept in Flags and passed over).
    static constexpr qint32 OFN_READONLY = 0x1;
    static constexpr qint32 OFN_OVERWRITEPROMPT = 0x2;
    static constexpr qint32 OFN_ALLOWMULTISELECT = 0x200;
    static constexpr qint32 OFN_FILEMUSTEXIST = 0x1000;
    static constexpr qint32 CC_RGBINIT = 0x1;
    static constexpr qint32 PD_SELECTION = 0x1;
    static constexpr qint32 PD_PAGENUMS = 0x2;
    static constexpr qint32 PD_NOSELECTION = 0x4;
    static constexpr qint32 PD_NOPAGENUMS = 0x8;
    static constexpr qint32 PD_COLLATE = 0x10;
    static constexpr qint32 PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
    static constexpr int FNERR_BUFFERTOOSMALL = 0x3003;

    QString p_DialogTitle;
    bool CancelError = false;
    qint32 Flags = 0;
    QString DefaultExt;
    QString Filename;
    QString Filter;
    qint32 FilterIndex = 0;
    QString InitDir;
    qint32 MaxFileSize = 256;

    QString DialogTitle() const { return p_DialogTitle; }
    void setDialogTitle(const QString &title) { p_DialogTitle = title; }
    qint32 ExtendedError() const { return m_extendedError; }
    QObject *Parent = nullptr; // the owner window; dialogs open over the active window
    QString FileTitle() const { return m_fileTitle; }
    qintptr hdc() const { return 0; } // printing goes through the chosen printer, not a device context

    qint16 Copies() const;
    void setCopies(qint16 v);
    qint16 Max() const { return m_max; }
    void setMax(qint16 v);
    qint16 Min() const { return m_min; }
    void setMin(qint16 v);
    qint16 FromPage() const { return m_fromPage; }
    void setFromPage(qint16 v);
    qint16 ToPage() const { return m_toPage; }
    void setToPage(qint16 v);

    qint64 Color = 0; // Windows RGB value
    bool FontBold = false;
    bool FontItalic = false;
    QString FontName;
    qint16 FontSize = 0;
    bool FontStrikethru = false;
    bool FontUnderline = false;

    void setHelpCommand(qint32 command) { m_helpCommand = command; }
    QString HelpContext;
    QString HelpFile;
    QString HelpKey;

    bool ShowColor();
    bool ShowFont();
    bool ShowHelp();
    bool ShowOpen();
    bool ShowSave();
    bool ShowPrinter();

    // A file-dialog result split into its folder (element 0) and its file names.
    static QStringList GetAllFiles(const QString &sFname);
    static int countDelimiters(const QString &sFiles, QChar vSearchChar);

    // The 16 custom colours offered by every colour dialog.
    static QList<QColor> customColorRamp();

    // Opens a help file at a command; the program installs the help service, tests a fake.
    using HelpEngine = std::function<bool(const QString &file, qint32 command)>;
    static void setHelpEngine(HelpEngine engine);

private:
    bool fileDialog(bool save);
    bool failed(const char *source, qint32 extendedError, bool record = true);
    static qint16 atLeastOne(qint16 v) { return v < 1 ? 0 : v; }

    qint32 m_extendedError = 0;
    QString m_fileTitle;
    qint16 m_copies = 0;
    qint16 m_max = 0;
    qint16 m_min = 0;
    qint16 m_fromPage = 0;
    qint16 m_toPage = 0;
    qint32 m_helpCommand = 0;
};

// The program's current printer: the one printing starts on; the print dialog changes it.
struct CurrentPrinter
{
    QString name; // empty: the system's default printer
    int copies = 1;
    bool landscape = false;
    int duplex = 0;
};
CurrentPrinter &currentPrinter();

} // namespace vl
