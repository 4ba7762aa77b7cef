#pragma once

#include "platform/database/dberror.h"

#include <QApplication>

namespace vl {

// The program's application object. A database error that escapes an event handler would end the program
// (std::terminate); here it ends only that event, and the user sees the program's "Database error #" message.
class ProgramApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override;

    // notify's guard around one delivery, apart so that a test runs it under its own application object.
    template <typename Deliver>
    static bool deliverGuarded(Deliver &&deliver)
    {
        try {
            return deliver();
        } catch (const DbError &e) {
            showEscapedDbError(e);
            return false;
        }
    }

private:
    static void showEscapedDbError(const DbError &e);
};

} // namespace vl
