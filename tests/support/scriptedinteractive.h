#pragma once

#include "platform/desktop/iinteractive.h"

#include <QList>
#include <deque>
#include <variant>

namespace vl::test {

// Answers the program's questions from a script and records everything shown. A question without a
// scripted answer gets the cancel-like answer and is recorded as unexpected, so tests never block.
class ScriptedInteractive final : public IInteractive
{
public:
    struct Shown
    {
        QString kind; // "message", "input", "file", "folder", "color", "font", "print"
        QString text; // message text, prompt, or dialog title
        QString title;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        int defaultButton = 1; // of a message, 1-based
    };

    ScriptedInteractive();
    ~ScriptedInteractive() override;

    // Queue answers, used in the order the questions come.
    void answerMessage(MsgResult r) { m_messages.push_back(r); }
    void answerInput(std::optional<QString> r) { m_inputs.push_back(std::move(r)); }
    void answerFiles(QStringList files, int filterIndex = 1);
    void cancelFileDialog() { m_files.push_back(FileDialogResult{}); }
    void answerFolder(std::optional<QString> r) { m_folders.push_back(std::move(r)); }
    void answerColor(std::optional<QColor> r) { m_colors.push_back(r); }
    void answerFont(std::optional<QFont> r) { m_fonts.push_back(std::move(r)); }
    void answerPrint(PrintResult r) { m_prints.push_back(std::move(r)); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList messages() const; // texts of the message boxes shown
    int unexpected() const { return m_unexpected; }
    const QList<FileDialogRequest> &fileRequests() const { return m_fileRequests; }
    const QList<ColorRequest> &colorRequests() const { return m_colorRequests; }
    const QList<QFont> &fontRequests() const { return m_fontRequests; }
    const QList<PrintRequest> &printRequests() const { return m_printRequests; }
    void clear();

    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    FileDialogResult fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> folder(const FolderRequest &request) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    std::optional<QColor> colorDialog(const ColorRequest &request) override;
    PrintResult print(const PrintRequest &request) override;

private:
    std::deque<MsgResult> m_messages;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<FileDialogResult> m_files;
    std::deque<std::optional<QString>> m_folders;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<std::optional<QFont>> m_fonts;
    std::deque<PrintResult> m_prints;
    QList<Shown> m_shown;
    QList<ColorRequest> m_colorRequests;
    QList<QFont> m_fontRequests;
    QList<PrintRequest> m_printRequests;
    QList<FileDialogRequest> m_fileRequests;
    int m_unexpected = 0;
};

} // namespace vl::test
