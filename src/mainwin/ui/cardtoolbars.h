#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace vl {

class IChildWindows;
struct MainWinActions;

// The card toolbars of the main window as the active card drives them: the image and document buttons with
// the two position boxes between them, and the zoom box of the picture windows with the Zoom menu's enabling.
class CardToolbars : public QObject
{
    Q_OBJECT
public:
    // The buttons of actions are read as the card asks: they are built after this, around its editors.
    CardToolbars(QObject *parent, const MainWinActions &actions, const IChildWindows &children);

    // The editor that sits on the placeholder key of a toolbar ("txtImage", "txtDoc", else the zoom box).
    QWidget *editor(const QString &key) const;
    // Set, the next choice in the zoom box resizes nothing and clears it.
    bool lockCboPic() const { return LockCboPic; }
    void setLockCboPic(bool on) { LockCboPic = on; }

    void EnableTbrsCard();
    void DisableAllTbrButtons();
    void ManageImagesDocsTextBox(const QString &imagePos, const QString &docPos, bool back1, bool forward1, bool back2,
                                 bool forward2);
    void FillZoomBox(const QStringList &entries, int selected);
    void EnableZoomBox(bool on);
    // The Zoom items as the menu opens: only for a picture window, and not past the box's ends.
    void EnableMnuZoom();

private:
    void zoomChosen();

    const MainWinActions &m_actions;
    const IChildWindows &m_children;
    QLineEdit *m_txtImage = nullptr;
    QLineEdit *m_txtDoc = nullptr;
    QComboBox *m_cboPic = nullptr;
    bool LockCboPic = false;
};

} // namespace vl
