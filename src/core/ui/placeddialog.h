#pragma once

#include <QDialog>

namespace vl {

// A modal window of ours: registered among the loaded windows under its name, in the dialog font, restored
// from its stored placement just before it is first shown (centred on the screen when there is none), and
// saving its placement whenever it closes.
class PlacedDialog : public QDialog
{
    Q_OBJECT
public:
    // positionOnly: a fixed-size dialog restores only its position.
    PlacedDialog(QWidget *owner, const QString &name, bool positionOnly);

    // Loads the window and shows it modally; the dialog's result code.
    int runModal();
    void done(int result) override;

    // The help topic that F1 opens.
    void setHelpTopic(int contextId);
    int helpTopic() const;

protected:
    // Sends F1, which opens the help at the window's topic (the Help buttons).
    void sendHelpKey();
    // A fixed dialog of the given inner size in twips, with a close box only.
    void makeFixed(int widthTwips, int heightTwips);
    // The window's own load steps, after the placement was restored.
    virtual void onLoad() {}
    void ensureLoaded();
    void showEvent(QShowEvent *event) override;

private:
    bool m_positionOnly;
    bool m_loaded = false;
};

} // namespace vl
