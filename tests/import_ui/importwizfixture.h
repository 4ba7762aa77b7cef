/*
 * Gives each wizard test a shown frmImportWiz with a scripted item picker and a work folder of its
 * own. A test calls choose, select, source and pickFile to set up the first step, then next(),
 * which starts the load and waits for it. Answers go into queues before the click that uses them,
 * as pickFile does for the file dialog.
 */
#pragma once

// The text import wizard opened alone over a test catalogue, with helpers that drive its first step.
#include "core/globals.h"
#include "import/ui/frmimportwiz.h"
#include "import/ui/importgridstep.h"
#include "import/ui/importsourcestep.h"
#include "support/itemtestdata.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace vl::test {

// The item picker answers with the ids queued (0 = cancelled) and records the id it was opened on.
struct ImportWizPicker : test::RecordingWindowFactory
{
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override
    {
        asked << args.Id;
        return ChooseItemResult{answers.isEmpty() ? 0 : answers.takeFirst(), {}, {}};
    }
    QList<qint32> answers;
    QList<qint32> asked;
};

class ImportWizTest : public test::ItemTest, protected test::WidgetFinder
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // The wizard writes Schema.ini to this global folder, and readWork reads it back from
        // there.
        WorkFolder = programFile(QStringLiteral("work"));
        wiz = std::make_unique<frmImportWiz>();
        wiz->resize(900, 600);
        wiz->show();
    }
    void TearDown() override
    {
        // The wizard goes first, while what ItemTest set up still exists.
        wiz.reset();
        ItemTest::TearDown();
    }
    QListWidget *lv(const char *name) { return child<QListWidget>(*wiz, QString::fromLatin1(name)); }
    QStringList items(const char *name)
    {
        QStringList out;
        for (int i = 0; i < lv(name)->count(); ++i)
            out << lv(name)->item(i)->text();
        return out;
    }
    // Types count from 1 but combo entries from 0, so choose(5) sets index 4.
    void choose(int tipo) { child<QComboBox>(*wiz, QStringLiteral("IC1"))->setCurrentIndex(tipo - 1); }
    void select(const char *list, const QStringList &texts)
    {
        lv(list)->clearSelection();
        for (int i = 0; i < lv(list)->count(); ++i)
            if (texts.contains(lv(list)->item(i)->text())) {
                // Select adds to the selection instead of replacing it, so several texts can be
                // picked; that is why the old selection is cleared first.
                lv(list)->setCurrentItem(lv(list)->item(i), QItemSelectionModel::Select);
            }
    }
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = programFile(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void pickFile(const QString &path)
    {
        ui->answerFiles({path});
        click(*wiz, QStringLiteral("cmdFile"));
    }
    void next()
    {
        // The spy must exist before the click, or a load that ends quickly would be missed. When
        // no load is running after the click, as with a cancelled picker, there is no signal to
        // wait for. A timeout ends only this helper, not the test that called it.
        QSignalSpy done(wiz.get(), &frmImportWiz::loadFinished);
        click(*wiz, QStringLiteral("cmdNext"));
        if (wiz->isLoading()) {
            ASSERT_TRUE(done.wait(20000));
        }
    }
    QString readWork(const QString &name)
    {
        QFile f(QDir(WorkFolder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ImportWizPicker picker;
    std::unique_ptr<frmImportWiz> wiz;
};

} // namespace vl::test
