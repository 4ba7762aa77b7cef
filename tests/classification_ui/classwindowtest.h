#pragma once

#include "classification/classrows.h"
#include "classification/ui/frmclass.h"
#include "core/icardwindow.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/formregistry.h"
#include "platform/ui/modalrunner.h"
#include "support/mainwindowtest.h"
#include "support/recordingmainwindow.h"
#include "support/recordingwindowfactory.h"

#include <QAction>
#include <QApplication>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace vl::test {

// A loaded window that counts the reloads of its classification line.
class FakeCardWindow : public QWidget, public ICardWindow
{
public:
    FakeCardWindow(const QString &name, const QString &tag)
    {
        setObjectName(name);
        FormRegistry::instance().add(this);
        FormRegistry::setFormTag(this, tag);
    }
    void LoadClassificazione() override { ++reloads; }
    int reloads = 0;
};

// A main window that counts the reloads of its browse pane.
class BrowsePaneMainWindow : public RecordingMainWindow
{
public:
    void ReloadBrowsePane() override { ++paneReloads; }
    int paneReloads = 0;
};

// A catalogue with settings, the input boxes answered from `editors.names`, the loaded windows in the
// program's registry and a main window that counts reloads.
class ClassWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setWindowRegistry(&FormRegistry::instance());
        setMainWindow(&main);
    }
    void TearDown() override
    {
        setModalRunner({});
        setMainWindow(nullptr);
        setWindowRegistry(nullptr);
        MainWindowTest::TearDown();
    }
    std::unique_ptr<frmClass> open()
    {
        auto w = std::make_unique<frmClass>();
        w->show();
        return w;
    }
    // Gives the control the focus, as the user's click would, so that the commands act on it.
    static void focus(frmClass &w, QWidget *control)
    {
        QApplication::setActiveWindow(&w);
        control->setFocus(Qt::MouseFocusReason);
    }

    ClassRows rows{cn};
    RecordingWindowFactory editors;
    BrowsePaneMainWindow main;
};

// The rows of a check list as "category/sub-category" with "[x]" in front of the ticked ones.
inline QStringList checkRows(const QTreeWidget &lv)
{
    QStringList out;
    for (int i = 0; i < lv.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *r = lv.topLevelItem(i);
        out << (r->checkState(0) == Qt::Checked ? QStringLiteral("[x]") : QString()) + r->text(0) + QLatin1Char('/')
                   + r->text(1);
    }
    return out;
}

// Ticks or clears the row of the sub-category with that name (the first one).
inline void tick(QTreeWidget &lv, const QString &subCategory, bool on)
{
    for (int i = 0; i < lv.topLevelItemCount(); ++i)
        if (lv.topLevelItem(i)->text(1) == subCategory) {
            lv.topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            return;
        }
    ADD_FAILURE() << "no row " << subCategory.toStdString();
}

inline constexpr const char *catItems[] = {"mnuCatNewCat",    "mnuCatRenameCat",    "mnuCatRemoveCat",
                                           "mnuCatNewSubCat", "mnuCatRenameSubCat", "mnuCatRemoveSubCat"};

// A composer catalogue: Brahms and Bach in "Period", Bach twice over in "Form".
class ClassWindowContents : public ClassWindowTest
{
protected:
    void SetUp() override
    {
        ClassWindowTest::SetUp();
        brahms = rows.composer(QStringLiteral("Brahms"), QStringLiteral("Johannes"), QStringLiteral("1833-1897"));
        bach = rows.composer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"));
        period = rows.category(QStringLiteral("Period"));
        form = rows.category(QStringLiteral("Form"));
        empty = rows.category(QStringLiteral("Empty"));
        romantic = rows.subCategory(period, QStringLiteral("Romantic"));
        baroque = rows.subCategory(period, QStringLiteral("Baroque"));
        fugue = rows.subCategory(form, QStringLiteral("Fugue"));
        rows.join(romantic, brahms);
        rows.join(baroque, bach);
        rows.join(fugue, bach);
    }
    static QString catKey(qint32 id) { return QStringLiteral("%1#CpsClass").arg(id); }
    static QString subKey(qint32 id) { return QStringLiteral("%1#CpsSubCat").arg(id); }
    static QStringList listTexts(const frmClass &w)
    {
        QStringList out;
        for (int r = 0; r < w.list()->count(); ++r)
            out << w.list()->listModel()->row(r).texts.join(QLatin1Char('|'));
        return out;
    }
    static QString header(const frmClass &w, int column = 0) { return w.list()->listModel()->headerText(column); }
    static QStringList enabled(frmClass &w)
    {
        w.EnableCatMenu();
        w.EnableItemsMenu();
        w.EnableFileMenu();
        QStringList out;
        for (const char *name : catItems)
            if (w.findChild<QAction *>(QString::fromLatin1(name))->isEnabled())
                out << QString::fromLatin1(name);
        for (const char *name : {"mnuItemsClassify", "mnuFileReport"})
            if (w.findChild<QAction *>(QString::fromLatin1(name))->isEnabled())
                out << QString::fromLatin1(name);
        return out;
    }
    void selectEntry(frmClass &w, const QString &text)
    {
        for (int r = 0; r < w.list()->count(); ++r)
            if (w.list()->listModel()->row(r).texts.value(0) == text) {
                w.list()->selectRow(r);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    qint32 brahms = 0, bach = 0, period = 0, form = 0, empty = 0, romantic = 0, baroque = 0, fugue = 0;
};

} // namespace vl::test
