#pragma once

#include <QObject>

namespace vl {

// Qt's line edit takes of a dropped text only what its maximum length leaves room for, yet tells the program
// the text came from that it was taken, and a move there deletes it: the rest is lost. While this lives, a
// drop onto any line edit that cannot take the text whole is refused, so that the other program keeps it.
class LineEditDropGuard : public QObject
{
public:
    LineEditDropGuard();
    ~LineEditDropGuard() override;
    LineEditDropGuard(const LineEditDropGuard &) = delete;
    LineEditDropGuard &operator=(const LineEditDropGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vl
