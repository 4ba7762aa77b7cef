#pragma once

#include <QString>
#include <QWidget>

namespace vl {

class IFormWindow;

// A child window of the main window (card, work, picture and query windows). It is registered among the
// loaded windows under its name and its tag; just before it is first shown it is placed from the placement
// stored under its key, or given the size of the main window's child area when none is stored, then kept
// wholly inside that area (moved, shrunk no lower than its minimum size; the area scrolls to the rest of a
// window larger than that); on closing it saves its placement unless it is minimised. It tells the main window when it becomes the active child,
// when it stops being it, and when it has closed. It is deleted once closed, which unloads it.
class MdiChild : public QWidget
{
    Q_OBJECT
public:
    // placementKey: its key in section Forms; windows of one kind share it ("frmItem" for every card window).
    // An empty key: the window keeps no placement and sizes itself.
    MdiChild(const QString &name, const QString &placementKey, QWidget *parent = nullptr);

    QString formTag() const;
    void setFormTag(const QString &tag);
    QString placementKey() const { return m_key; }
    // The window as the launchers and the main window see it.
    IFormWindow *form() const;

protected:
    // The window's own load steps, after its placement; run once, before it is first shown.
    virtual void onLoad() {}
    // The window's own clean-up on closing, before its placement is saved and the main window hears of it.
    virtual void onClosing() {}
    // The window's own steps on becoming the active child and on ceasing to be it, before the main window
    // hears of it.
    virtual void onActivated() {}
    virtual void onDeactivated() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The widget that carries the placement: the frame in the main window's child area, else the window.
    QWidget *frame();
    void place();
    void activeChanged(bool active);
    void tellMainWindow(bool active);

    QString m_key;
    QMetaObject::Connection m_frameState;
    bool m_loaded = false;
    bool m_ready = false; // loaded: the main window hears of activation from now on
    bool m_active = false;
};

} // namespace vl
