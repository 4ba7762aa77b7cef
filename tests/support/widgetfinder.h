#pragma once

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

namespace vl::test {

// Controls of a window by their names, as the windows name them; a missing one fails the test, not the whole
// test executable.
struct WidgetFinder
{
    template <typename T>
    static T *child(QWidget &w, const QString &name)
    {
        if (T *c = w.findChild<T *>(name))
            return c;
        ADD_FAILURE() << "no control " << name.toStdString() << " in " << w.objectName().toStdString();
        return standIn<T>(name);
    }
    // In place of a missing control, a new one of its kind outside every window: the rest of the test runs on
    // it harmlessly (often inside a modal dialog's event loop, which an exception must not cross). Never
    // freed, and made only in a test that has failed. A kind that cannot be made stops the test instead.
    template <typename T>
    static T *standIn(const QString &name)
    {
        if constexpr (std::is_default_constructible_v<T>) {
            auto *s = new T;
            s->setObjectName(name);
            return s;
        } else {
            throw std::runtime_error("no control " + name.toStdString());
        }
    }
    static QLineEdit *box(QWidget &w, const QString &name) { return child<QLineEdit>(w, name); }
    static QPushButton *button(QWidget &w, const QString &name) { return child<QPushButton>(w, name); }
    static void click(QWidget &w, const QString &name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }
    // Replaces the text of a box as typing would.
    static void type(QWidget &w, const QString &name, const QString &text)
    {
        QLineEdit *b = box(w, name);
        b->setFocus();
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        else
            QTest::keyClicks(b, text);
    }
#ifdef VL_BIN_DIR
    // Saves a picture of the window in the build folder for a look.
    static void snapshot(QWidget &w, const QString &file)
    {
        const QString dir = QStringLiteral(VL_BIN_DIR) + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        w.grab().save(dir + QLatin1Char('/') + file);
    }
#endif
};

} // namespace vl::test
