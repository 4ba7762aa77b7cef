#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace vl {

// The help window: one page of the help folder at a time, with back, forward, contents and index.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *owner);
    ~HelpWindow() override;

    // False when the page cannot be read.
    bool showPage(const QUrl &url);
    QUrl source() const;
    QTextBrowser *browser() const { return m_browser; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void follow(const QUrl &url);
    QTextBrowser *m_browser;
    bool m_placed = false;
};

// Sets the folder of the help pages and lets F1 in every window open that window's help; an empty folder
// turns the help off.
void InstallHelp(const QString &folder);
QString helpFolder();

// Opens the page of a context id (0 or an unknown id: the contents) in the help window, or in the desktop's
// browser when the help window cannot read it. caller: the window asking for help. False when neither could.
bool ShowHelp(qint32 contextId, QWidget *caller = nullptr);
// The same for a page of the help folder by its file name (the contents and the index).
bool ShowHelpPage(const QString &page, QWidget *caller = nullptr);

// The help context id of a window; F1 in the window or any of its controls opens that topic.
void setHelpContextId(QWidget *window, qint32 contextId);
// The context id that F1 on w opens: that of w or of the first parent that has one, within w's window.
qint32 helpContextIdOf(const QWidget *w);
// Presses F1 in the window, where its focused control has it, as a Help button or menu item does.
void SendHelpKey(QWidget *window);

// The help window while it is open.
HelpWindow *helpWindow();

} // namespace vl
