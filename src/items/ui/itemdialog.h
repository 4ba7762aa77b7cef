#pragma once

#include <QDialog>

namespace vl {

// What the item dialogs share: their window name in the window registry, the dialog font, loading once just
// before they are first shown, modal showing through the modal runner, placement saved on every close, and
// the Help button's F1.
class ItemDialog : public QDialog
{
    Q_OBJECT
public:
    // A fixed dialog unless sizable.
    ItemDialog(const QString &name, QWidget *owner, bool sizable = false);

    // Loads the window and shows it modally.
    void run();
    void done(int result) override;

protected:
    // Fills the window from its inputs; called once, before the window is first shown.
    virtual void load() = 0;
    void showEvent(QShowEvent *event) override;
    // Sends F1, which opens the help at the window's topic.
    void sendHelpKey();
    void setHelpTopic(int contextId);

private:
    void ensureLoaded();
    bool m_loaded = false;
};

} // namespace vl
