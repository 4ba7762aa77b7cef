#pragma once

#include "platform/desktop/iinteractive.h"

class QWidget;

namespace vl {

// The program's answer to the interaction seam: real Qt dialogs over the active window.
class QtInteractive final : public IInteractive
{
public:
    explicit QtInteractive(QString programTitle);

    // A visible window with this property set true (the splash at start-up) owns every dialog asked for while
    // it is up, whichever window is active: the dialogs are its transients and stay on top as it does, so the
    // window manager keeps them above it.
    static constexpr const char *OwnsStartDialogs = "vlOwnsStartDialogs";
    // That window while it is up, else the active window.
    static QWidget *dialogOwner();

    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    FileDialogResult fileDialog(const FileDialogRequest &request) override;
    std::optional<QString> folder(const FolderRequest &request) override;
    std::optional<QColor> color(const QColor &initial, const QString &title) override;
    std::optional<QFont> font(const QFont &initial, const QString &title) override;
    std::optional<QColor> colorDialog(const ColorRequest &request) override;
    PrintResult print(const PrintRequest &request) override;

    // "description|pattern|..." as a Qt name filter list.
    static QStringList qtFilters(const QString &filter);

private:
    QString titleOr(const QString &title) const;
    QString m_programTitle;
};

} // namespace vl
