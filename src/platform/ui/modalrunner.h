#pragma once

#include <functional>

class QDialog;

namespace vl {

// Shows our own modal windows. The program runs QDialog::exec(); tests install a runner that drives the
// dialog (fills fields, presses buttons) and returns, so no test blocks on a modal window.
using ModalRunner = std::function<int(QDialog &dialog)>;

int execModal(QDialog &dialog);
void setModalRunner(ModalRunner runner); // empty: back to QDialog::exec()

} // namespace vl
