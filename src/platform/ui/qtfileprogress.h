#pragma once

#include "platform/desktop/ifileprogress.h"

#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

namespace vl {

// Progress of long file copies in a small window that appears only when the work takes a while,
// with a button to stop it.
class QtFileProgress final : public IFileProgress
{
public:
    explicit QtFileProgress(QWidget *owner = nullptr) : m_owner(owner) {}
    ~QtFileProgress() override;
    void setOwner(QWidget *owner) { m_owner = owner; }

    void begin(const QString &title, qint64 total) override;
    bool step(qint64 done) override;
    void end() override;

private:
    QWidget *m_owner;
    QPointer<QProgressDialog> m_dialog;
    QProgressBar *m_bar = nullptr;
    bool m_shown = false;
    qint64 m_total = 0;
};

} // namespace vl
