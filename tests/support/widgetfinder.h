#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vl::test {

// Controls of a window by their names, as the windows name them; a missing one fails the test.
struct WidgetFinder
{
    template <typename T>
    static T *child(QWidget &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static QLineEdit *box(QWidget &w, const QString &name) { return child<QLineEdit>(w, name); }
    static QPushButton *button(QWidget &w, const QString &name) { return child<QPushButton>(w, name); }
    static void click(QWidget &w, const QString &name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }
};

} // namespace vl::test
