#pragma once

#include "platform/iinteractive.h"

class QWidget;

namespace vl {

// The program's answer to the interaction seam: real Qt dialogs over the active window.
class QtInteractive final : public IInteractive
{
public:
    explicit QtInteractive(QString programTitle);

    // A window with this property set true owns no dialog (a splash that closes on its own would take
    // an open dialog with it); dialogs asked for while it is active have no owner and stay on top.
    static constexpr const char *NoDialogOwner = "vlNoDialogOwner";
    // The active window, unless it refuses to own dialogs.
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
