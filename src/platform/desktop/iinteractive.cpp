/*
 * Routes each question to the user through one replaceable object and falls back to a silent one
 * that declines. msgBox() packs its arguments into a request for whichever object is installed,
 * and dismissAnswer() supplies the silent one's reply to a message.
 */
#include "platform/desktop/iinteractive.h"

#include <QDebug>

namespace vl {

namespace {

// Answers no to everything and logs what it was asked, so a missing seam never blocks or crashes.
class SilentInteractive final : public IInteractive
{
public:
    MsgResult message(const MessageRequest &r) override
    {
        qWarning().noquote() << "message without a seam:" << r.text;
        // The answer has to be one of the buttons offered, as callers may handle no other; a box
        // with Ok alone is therefore answered Ok.
        return dismissAnswer(r.buttons);
    }
    std::optional<QString> input(const InputRequest &) override { return std::nullopt; }
    FileDialogResult fileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<QString> folder(const FolderRequest &) override { return std::nullopt; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
};

SilentInteractive g_silent;
// Not owned; it must outlive its use or be reset with nullptr first.
IInteractive *g_seam = nullptr;

} // namespace

IInteractive &interactive()
{
    return g_seam ? *g_seam : g_silent;
}

void setInteractive(IInteractive *seam)
{
    g_seam = seam;
}

MsgResult dismissAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    // This set has no Cancel button, so Abort, the choice that gives up, stands in for it.
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    // OkCancel, YesNoCancel and RetryCancel all have a Cancel button.
    default:
        return MsgResult::Cancel;
    }
}

MsgResult msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    // The default button and modality keep the request's own defaults: first button, not system
    // modal.
    MessageRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.title = title;
    return interactive().message(r);
}

} // namespace vl
