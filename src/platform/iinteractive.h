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
};

struct FileDialogResult
{
    bool accepted = false;
    QStringList files;
    int filterIndex = 1;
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
