#pragma once

#include <QDir>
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
