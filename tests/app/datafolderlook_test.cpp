// Data folders that cannot be seen, or that are another folder under a data folder's name, in the assembled program
// on a desktop: nothing is taken for an empty folder of the catalogue's own, no row goes and no file is touched.
#include "catalogueplacestest.h"
#include "xdisplay.h"

#include "attachments/docstore.h"
#include "core/datafolderowner.h"
#include "mainwin/ui/frmmanagefull.h"
#include "support/folderprints.h"
#include "support/widgetfinder.h"
#include "support/withoutfileoverride.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>

namespace vl::test {
namespace {

class DataFolderLookTest : public CataloguePlacesTest
{
protected:
    QString folder() const { return root.filePath(u"Velloran"_s); }
    QString dataFolder(const char *name) const { return folder() + u'/' + QLatin1String(name); }
    // The program started on the folder, with the checks the main window runs once it is shown.
    void startAndSettle()
    {
        ASSERT_FALSE(start(folder()));
        QCoreApplication::processEvents();
    }
    // A folder of the user's beside the program's, which nothing the program does may reach.
    QString outside() const { return root.filePath(u"Photos"_s); }

    // The program folder installed and started once, with two pictures, two documents and a label with a logo.
    void installWithData()
    {
        install(folder());
        ASSERT_FALSE(start(folder()));
        ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
        ASSERT_EQ(addPicture(u"Haydn"_s, Qt::green), 2);
        for (const QString &composer : {u"Bach"_s, u"Haydn"_s}) {
            const qint32 id = Cn->scalar(u"SELECT CpsID FROM Cps WHERE CpsLname = ?"_s, {composer}).toInt();
            QTextDocument text(u"Notes on "_s + composer);
            QString why;
            ASSERT_TRUE(DocStore(*Cn, DataFolders.Documents).add(id, u"Cps"_s, composer, text, &why))
                << why.toStdString();
        }
        Cn->exec(u"INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Archiv'), (2, 'Hyperion')"_s);
        stop();
        QImage logo(4, 4, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        ASSERT_TRUE(logo.save(dataFolder("Velloran_Labels") + u"/1"_s, "BMP"));
        ASSERT_TRUE(QDir().mkpath(outside()));
        put(outside() + u"/holiday.jpg"_s, "the user's own photo");
    }

    // Every file under the program folder and the user's folder, by mode and content, but the two files every start
    // writes (the settings and the catalogue, whose rows are compared apart).
    QMap<QString, QString> prints() const
    {
        QMap<QString, QString> all = FolderPrints({folder(), outside()});
        for (auto it = all.begin(); it != all.end();) {
            const QString name = QFileInfo(it.key()).fileName();
            if (QFileInfo(it.key()).path() == folder() && (name == u"vrc.cfg"_s || name.startsWith(u"Velloran.vlb"_s)))
                it = all.erase(it);
            else
                ++it;
        }
        return all;
    }
    QStringList rows() const
    {
        Connection cn;
        OpenOptions reading;
        reading.readOnly = true;
        cn.open(folder() + u"/Velloran.vlb"_s, reading);
        QStringList out;
        for (const char *sql :
             {"SELECT ImageID || ImageTitle FROM Images ORDER BY 1", "SELECT CardID || CardTitle FROM Cards ORDER BY 1",
              "SELECT LabelID || LabelName FROM Labels ORDER BY 1",
              "SELECT MediaID || MediaFile || COALESCE(MediaFolder, '') FROM Media ORDER BY 1"}) {
            Recordset rs = cn.query(QString::fromLatin1(sql));
            while (rs.next())
                out << rs.text(0);
        }
        return out;
    }

    // Manage > Labels: a new label "Erato" with a pasted logo saved (the editor closed after), then, when removeId is
    // set, that label selected in the list and removed with Ok and Yes.
    void manageLabels(qint32 removeId)
    {
        modals->on(u"frmManageFull"_s, [&](QDialog &d) {
            auto &manager = static_cast<frmManageFull &>(d);
            modals->on(u"frmNewLabel"_s, [](QDialog &editor) {
                QImage logo(6, 6, QImage::Format_RGB32);
                logo.fill(Qt::yellow);
                QApplication::clipboard()->setImage(logo);
                WindowInput::clickButton(editor, u"cmdArr(1)"_s);
                WindowInput::typeInto(editor, u"txtArr(0)"_s, u"Erato"_s);
                WindowInput::clickButton(editor, u"cmdArr(3)"_s);
                if (editor.isVisible())
                    WindowInput::clickButton(editor, u"cmdArr(4)"_s);
            });
            QAction *add = d.findChild<QAction *>(u"mnuManageNew"_s);
            WindowInput::openMenusOf(add);
            add->trigger();
            QApplication::clipboard()->clear();
            if (removeId != 0) {
                // The row clicked as a person clicks it, through the X server: the window manager gives the window
                // the keys (here the dialogs are not modal, and it may have given them to the main window once the
                // editor was gone), and the list takes the focus. Remove acts where the focus is: on the list.
                ItemListView *list = manager.list();
                XDisplay x;
                for (int r = 0; r < list->count(); ++r)
                    if (list->listModel()->rowId(r) == removeId) {
                        ASSERT_TRUE(x.click(list->viewport(), list->visualRect(list->model()->index(r, 0)).center()));
                    }
                ASSERT_TRUE(x.waitForKeys(&d, list)) << "the list never got the keys";
                ASSERT_TRUE(QTest::qWaitFor([&] { return list->selectedIds() == QList<qint32>{removeId}; }, 10000));
                ui.answerMessage(MsgResult::Ok);
                ui.answerMessage(MsgResult::Yes);
                QAction *remove = d.findChild<QAction *>(u"mnuManageRemove"_s);
                WindowInput::openMenusOf(remove);
                remove->trigger();
            }
            d.reject();
        });
        frame->findChild<QAction *>(u"mnuManageLabels"_s)->trigger();
    }

    // Tools > Utility > Align files / records, the kind and the action chosen with the keyboard, and Remove
    // clicked; what the list shows.
    QStringList alignAndRemove(int kind, int action)
    {
        QStringList shown;
        modals->on(u"frmAlign"_s, [&](QDialog &d) {
            auto *kinds = d.findChild<QComboBox *>(u"IC(0)"_s);
            auto *actions = d.findChild<QComboBox *>(u"IC(1)"_s);
            for (int i = 0; i <= kind; ++i)
                WindowInput::key(kinds, Qt::Key_Down);
            for (int i = 0; i <= action; ++i)
                WindowInput::key(actions, Qt::Key_Down);
            EXPECT_EQ(kinds->currentIndex(), kind);
            EXPECT_EQ(actions->currentIndex(), action);
            const ItemListModel *m = d.findChild<ItemListView *>(u"LV"_s)->listModel();
            for (int r = 0; r < m->rowCount(); ++r)
                shown << m->row(r).texts.value(0);
            EXPECT_TRUE(d.findChild<QLineEdit *>(u"txtArr(1)"_s)->text().isEmpty()) << "no count of files";
            // Nothing to remove: a click does nothing and asks nothing.
            EXPECT_FALSE(d.findChild<QPushButton *>(u"cmdRemove"_s)->isEnabled());
            WidgetFinder::snapshot(d, u"frmAlign-folder-not-listed.png"_s);
            WindowInput::clickButton(d, u"cmdRemove"_s);
            WindowInput::clickButton(d, u"cmdClose"_s);
        });
        frame->findChild<QAction *>(u"mnuToolsAlign"_s)->trigger();
        ui.clear();
        return shown;
    }
};

struct HiddenFolder
{
    const char *name; // the data folder
    int alignKind;    // its entry in Align
    bool renamedAway; // else there with mode 000
};

class HiddenFolderTest : public DataFolderLookTest, public ::testing::WithParamInterface<HiddenFolder>
{};

// The folder renamed away (a disk not mounted) or unreadable to the person: the start says so, Align lists and
// removes nothing, no marker is written, and nothing else changes.
TEST_P(HiddenFolderTest, IsNeverAnEmptyFolder)
{
    const HiddenFolder c = GetParam();
    installWithData();
    const QString hidden = dataFolder(c.name);
    const QString away = hidden + u".away"_s;
    ASSERT_TRUE(QFile::remove(hidden + u'/' + DataFolderOwner::markerName()));
    if (c.renamedAway) {
        ASSERT_TRUE(QDir().rename(hidden, away));
    }
    if (!c.renamedAway) {
        ASSERT_EQ(::chmod(QFile::encodeName(hidden).constData(), 0), 0);
    }
    const QStringList rowsBefore = rows();
    const auto before = prints();
    {
        WithoutFileOverride asUser;
        startAndSettle();
        const QString said = c.renamedAway
                               ? u"Unable to locate "_s + hidden + u"\nPlease fix the problem"_s
                               : u"Unable to read "_s + hidden + u": Permission denied\nPlease fix the problem"_s;
        EXPECT_EQ(ui.messages(), QStringList{said});
        ui.clear();
        const QStringList why{
            c.renamedAway ? u"The folder is missing."_s : u"The folder cannot be read: Permission denied."_s, hidden};
        EXPECT_EQ(alignAndRemove(c.alignKind, 0), why);
        EXPECT_EQ(alignAndRemove(c.alignKind, 1), why);
        stop();
    }
    EXPECT_EQ(prints(), before);
    ::chmod(QFile::encodeName(hidden).constData(), 0700);
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_FALSE(QFileInfo::exists(hidden + u'/' + DataFolderOwner::markerName())) << "no marker written";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, HiddenFolderTest,
    ::testing::Values(HiddenFolder{"Velloran_Images", 0, true}, HiddenFolder{"Velloran_Images", 0, false},
                      HiddenFolder{"Velloran_Docs", 1, true}, HiddenFolder{"Velloran_Docs", 1, false}),
    [](const auto &param) { return std::string(param.param.name + 9) + (param.param.renamedAway ? "Away" : "Shut"); });

// A missing labels folder is not made anew for a logo: the person is told, and nothing is written.
TEST_F(DataFolderLookTest, ALogoIsNotWrittenIntoAMissingLabelsFolder)
{
    installWithData();
    const QString labels = dataFolder("Velloran_Labels");
    ASSERT_TRUE(QDir().rename(labels, labels + u".away"_s));
    const QStringList rowsBefore = rows();
    const auto before = prints();
    startAndSettle();
    ui.clear();
    manageLabels(0);
    EXPECT_EQ(ui.messages(),
              QStringList{u"The changes could not be saved.\r\nThe data folder "_s + labels + u" is missing."_s});
    EXPECT_EQ(ui.unexpected(), 0);
    stop();
    EXPECT_FALSE(QFileInfo::exists(labels)) << "no folder made";
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(prints(), before);
}

struct LinkedFolder
{
    const char *label;
    const char *name;   // the data folder made a link
    const char *target; // to this folder under the program folder ("" the program folder itself)
    const char *refusal;
};

class LinkedFolderTest : public DataFolderLookTest, public ::testing::WithParamInterface<LinkedFolder>
{};

// A data folder that is a link to another data folder, or to the program folder: refused at the start with the
// reason, and no label removal, logo, picture or Align removal touches a file there.
TEST_P(LinkedFolderTest, IsRefusedAndNothingThereIsTouched)
{
    const LinkedFolder c = GetParam();
    installWithData();
    const QString linked = dataFolder(c.name);
    const QString target = *c.target ? dataFolder(c.target) : folder();
    ASSERT_TRUE(QDir(linked).removeRecursively());
    ASSERT_TRUE(QFile::link(target, linked));
    put(target + u"/2"_s, "a file of the number of the second label");
    QStringList rowsBefore = rows();
    const auto before = prints();

    startAndSettle();
    const QString refused = u"These data folders are not this catalogue's:\n"_s + linked + u' '
                          + QString::fromLatin1(c.refusal).arg(QFileInfo(target).canonicalFilePath())
                          + u"\n\nThis catalogue writes no picture, document or logo into them and deletes no file "
                            "there. Choose data folders of its own in Tools > Settings > Folders."_s;
    EXPECT_EQ(ui.messages(), QStringList{refused});
    ui.clear();
    const int kind = QLatin1String(c.name) == u"Velloran_Labels"_s ? 2 : 0;
    const QStringList why{
        u"The folder "_s + QString::fromLatin1(c.refusal).arg(QFileInfo(target).canonicalFilePath()) + u'.', linked};
    EXPECT_EQ(alignAndRemove(kind, 0), why);
    EXPECT_EQ(alignAndRemove(kind, 1), why);
    if (kind == 0) {
        EXPECT_EQ(addPicture(u"Vivaldi"_s, Qt::cyan), 0) << "no picture written there";
    } else {
        // The second label, which has no logo, removed: the file of its number there stays.
        manageLabels(2);
        EXPECT_FALSE(Cn->scalar(u"SELECT 1 FROM Labels WHERE LabelID = 2"_s).isValid()) << "the label was not removed";
        rowsBefore.removeAll(u"2Hyperion"_s);
        const QStringList said = ui.messages();
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&linked](const QString &m) {
            return m.startsWith(u"The changes could not be saved.\r\nThe data folder "_s + linked + u" is also"_s);
        })) << said.join(u'|').toStdString();
        ui.clear();
    }
    stop();
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(prints(), before);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedFolderTest,
                         ::testing::Values(LinkedFolder{"LabelsToImages", "Velloran_Labels", "Velloran_Images",
                                                        "is also the images folder (%1)"},
                                           LinkedFolder{"ImagesToProgram", "Velloran_Images", "",
                                                        "is the program folder (%1)"}),
                         [](const auto &param) { return std::string(param.param.label); });

// Tools > Settings > Folders: a labels folder that is the images folder under another name, or an images folder that
// is the program folder, is refused with the reason, and the setting stays as it was.
TEST_F(DataFolderLookTest, SettingsRefuseAnotherDataFolderAndTheProgramFolder)
{
    install(folder());
    ASSERT_FALSE(start(folder()));
    const QString elsewhere = root.filePath(u"Elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case
    {
        int index;
        const char *name;
        QString target;
        QString why;
    };
    const Case cases[] = {
        {2, "Velloran_Labels", dataFolder("Velloran_Images"),
         u"is also the images folder ("_s + dataFolder("Velloran_Images") + u')'},
        {0, "Velloran_Images", folder(), u"is the program folder ("_s + QFileInfo(folder()).canonicalFilePath() + u')'},
    };
    for (const Case &c : cases) {
        const QString link = elsewhere + u'/' + QLatin1String(c.name);
        ASSERT_TRUE(QFile::link(c.target, link));
        ui.clear();
        modals->on(u"frmSettings"_s, [&](QDialog &d) {
            d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(1); // Folders
            ui.answerFolder(link);
            WindowInput::clickButton(d, u"cmdFolder(%1)"_s.arg(c.index));
            EXPECT_EQ(d.findChild<QLineEdit *>(u"txtFolder(%1)"_s.arg(c.index))->text(), dataFolder(c.name));
            WindowInput::clickButton(d, u"cmdOk"_s);
        });
        frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
        EXPECT_EQ(ui.messages(), QStringList{u"The folder "_s + link + u' ' + c.why
                                             + u".\nThis catalogue cannot keep its files there: choose or create "
                                               "another \""_s
                                             + QLatin1String(c.name) + u"\" folder."_s});
        EXPECT_EQ(setting(folder(), c.index == 0 ? "Images" : "Labels"), dataFolder(c.name));
    }
}

// Align files / records run by a person who may not write the images folder: the orphan file's deletion fails with
// the system's number and reason in the box, Abort keeps it, and nothing else changes.
TEST_F(DataFolderLookTest, AlignSaysWhyAnOrphanFileCannotBeDeleted)
{
    installWithData();
    const QString images = dataFolder("Velloran_Images");
    put(images + u"/99"_s, "an orphan picture");
    const QStringList rowsBefore = rows();
    const auto before = prints();
    const QByteArray imagesName = QFile::encodeName(images);
    ASSERT_EQ(::chmod(imagesName.constData(), 0555), 0);
    QStringList listed;
    {
        WithoutFileOverride asUser;
        startAndSettle();
        ui.clear();
        modals->on(u"frmAlign"_s, [&](QDialog &d) {
            WindowInput::key(d.findChild<QComboBox *>(u"IC(0)"_s), Qt::Key_Down);
            auto *actions = d.findChild<QComboBox *>(u"IC(1)"_s);
            WindowInput::key(actions, Qt::Key_Down);
            WindowInput::key(actions, Qt::Key_Down);
            const ItemListModel *m = d.findChild<ItemListView *>(u"LV"_s)->listModel();
            for (int r = 0; r < m->rowCount(); ++r)
                listed << m->row(r).texts.value(0);
            ui.answerMessage(MsgResult::No);    // no copy first
            ui.answerMessage(MsgResult::Abort); // the failure
            WindowInput::clickButton(d, u"cmdRemove"_s);
            WindowInput::clickButton(d, u"cmdClose"_s);
        });
        frame->findChild<QAction *>(u"mnuToolsAlign"_s)->trigger();
        stop();
    }
    ::chmod(imagesName.constData(), 0755);
    EXPECT_EQ(listed, QStringList{u"99"_s});
    ASSERT_EQ(ui.messages().size(), 2) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(ui.messages().at(1), u"Error nr. 13  Permission denied.\r\nFile: 99"_s);
    EXPECT_EQ(ui.shown().at(1).title, u"Delete file"_s);
    EXPECT_EQ(prints(), before);
    EXPECT_EQ(rows(), rowsBefore);
}

// The catalogue kept on another disk and linked into the program folder, the folder it really is in write-protected:
// the start says it is read-only, as for the file itself, and the exit's work is skipped.
TEST_F(DataFolderLookTest, ACatalogueLinkedIntoAWriteProtectedFolderOpensReadOnly)
{
    install(folder());
    ASSERT_FALSE(start(folder()));
    stop();
    IniFile cfg(folder() + u"/vrc.cfg"_s);
    for (const char *step : {"Compact", "Backup"})
        ASSERT_TRUE(cfg.writeString(u"Maintenance"_s, QString::fromLatin1(step), u"1"_s));
    const QString disk = root.filePath(u"Disk"_s);
    const QString catalogue = folder() + u"/Velloran.vlb"_s;
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QFile::rename(catalogue, disk + u"/Velloran.vlb"_s));
    ASSERT_TRUE(QFile::link(disk + u"/Velloran.vlb"_s, catalogue));
    const QByteArray diskName = QFile::encodeName(disk);
    ASSERT_EQ(::chmod(diskName.constData(), 0555), 0);
    const auto before = FolderPrints({disk});
    {
        WithoutFileOverride asUser;
        ASSERT_FALSE(start(folder()));
        EXPECT_EQ(ui.messages(), QStringList{u"The database "_s + catalogue
                                             + u" is read-only.\nChanges cannot be saved, and the maintenance at "
                                               "exit is skipped."_s});
        ASSERT_TRUE(Cn && Cn->isReadOnly());
        ui.clear();
        exitProgram();
        EXPECT_EQ(ui.messages(), QStringList{u"Exit the program?"_s});
    }
    EXPECT_EQ(FolderPrints({disk}), before);
    ::chmod(diskName.constData(), 0755);
    EXPECT_TRUE(QFileInfo(catalogue).isSymLink()) << "the link stays a link";
    EXPECT_FALSE(QFileInfo::exists(folder() + u"/Velloran.bak"_s)) << "no backup made";
}

} // namespace
} // namespace vl::test
