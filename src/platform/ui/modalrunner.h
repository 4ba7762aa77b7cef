#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace vl {

// Shows our own modal windows. The program runs QDialog::exec(); tests install a runner that drives the
// dialog (fills fields, presses buttons) and returns, so no test blocks on a modal window.
using ModalRunner = std::function<int(QDialog &dialog)>;

int execModal(QDialog &dialog);
void setModalRunner(ModalRunner runner); // empty: back to QDialog::exec()

// Gives the keys back to the window of owner once a dialog or question over it has closed (when this ends). A
// window manager gives them to the window beneath as a rule, but not every time: when that window closes at once
// after a question of its own, the keys may stay with no window at all.
class KeysBackToOwner
{
public:
    explicit KeysBackToOwner(QWidget *owner) : m_owner(owner ? owner->window() : nullptr) {}
    ~KeysBackToOwner();
    KeysBackToOwner(const KeysBackToOwner &) = delete;
    KeysBackToOwner &operator=(const KeysBackToOwner &) = delete;

private:
    QPointer<QWidget> m_owner;
};

} // namespace vl
