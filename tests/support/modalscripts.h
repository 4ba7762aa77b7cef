#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>

namespace vl::test {

// Replaces the modal runner while it lives: each dialog is shown instead of blocking, handed to the next
// script queued for its window name (or to the script for every window), and closed if the script left it
// open. Scripts queued for a window that never came fail the test.
class ModalScripts
{
public:
    using Script = std::function<void(QDialog &)>;

    // activate: each dialog becomes the active window before its script runs (for typing into it).
    explicit ModalScripts(bool activate = false);
    ~ModalScripts();
    ModalScripts(const ModalScripts &) = delete;
    ModalScripts &operator=(const ModalScripts &) = delete;

    void on(const QString &windowName, Script script) { m_scripts[windowName].push_back(std::move(script)); }
    void onEvery(Script script) { m_every = std::move(script); }

    int runs() const { return int(m_shown.size()); }
    int shownCount(const QString &windowName) const { return int(m_shown.count(windowName)); }

private:
    int run(QDialog &d);

    bool m_activate;
    std::map<QString, std::deque<Script>> m_scripts;
    Script m_every;
    QStringList m_shown;
};

} // namespace vl::test
