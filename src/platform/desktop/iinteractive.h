#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace vl {

// Values as the message-box callers know them.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest
{
    QString text;
    QString title; // empty: the program's title
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 1; // 1-based, as the buttons stand
    bool systemModal = false;
};

struct InputRequest
{
    QString prompt;
    QString title;
    QString defaultText;
    int maxLength = 0; // 0: no limit
};

struct FileDialogRequest
{
    enum class Mode { Open, OpenMultiple, Save };
    Mode mode = Mode::Open;
    QString title;
    QString filter; // "description|pattern|description|pattern"
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
    QString defaultExt;
    bool confirmOverwrite = true; // save: ask before replacing an existing file
};

struct FileDialogResult
{
    bool accepted = false;
    QStringList files;
    int filterIndex = 1;
};

struct ColorRequest
{
    QColor initial;
    QString title;
    QList<QColor> customColors; // offered afresh on each call; what the user adds there is forgotten
};

// The print dialog's questions and answers, as plain values so that logic code can ask without a printer.
struct PrintRequest
{
    QString title;
    QString printerName; // the current printer; empty: the system's default
    int fromPage = 0;    // 0 with toPage 0: print all
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    int copies = 1;
    bool landscape = false;
    int duplex = 0; // 0 none, 1 long side, 2 short side
    bool selectionEnabled = false;
    bool pageRangeEnabled = false;
};

struct PrintResult
{
    bool accepted = false;
    QString printerName;
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
    bool landscape = false;
    int duplex = 0;
    bool printRange = false;     // the user chose a page range
    bool printSelection = false; // the user chose the selection
    bool collate = false;
};

struct FolderRequest
{
    QString title;
    QString initialDir;
};

// The one seam through which the program asks the user anything. The program answers with Qt dialogs;
// tests answer from a script and read back what was shown. Logic code never opens a dialog itself.
class IInteractive
{
public:
    virtual ~IInteractive() = default;

    virtual MsgResult message(const MessageRequest &request) = 0;
    virtual std::optional<QString> input(const InputRequest &request) = 0;
    virtual FileDialogResult fileDialog(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> folder(const FolderRequest &request) = 0;
    virtual std::optional<QColor> color(const QColor &initial, const QString &title) = 0;
    virtual std::optional<QFont> font(const QFont &initial, const QString &title) = 0;

    // The colour dialog with a set of custom colours; without an override it is the plain colour dialog.
    virtual std::optional<QColor> colorDialog(const ColorRequest &request)
    {
        return color(request.initial, request.title);
    }
    // The print dialog; without an override it is cancelled.
    virtual PrintResult print(const PrintRequest &) { return {}; }
};

// The installed seam; a silent one that answers "cancel" until the program or a test installs its own.
IInteractive &interactive();
void setInteractive(IInteractive *seam);

// The answer a box gives when it is closed without a choice: its cancel-like button.
MsgResult dismissAnswer(MsgButtons buttons);

// Shorthand for the common message box.
MsgResult msgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString &title = {});

} // namespace vl
