// The Maintenance tab: the exit's compacting, backup and copy, and the copy's destination.
#include "maintenance/ui/settingsmaintenancepage.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "maintenance/modre.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

using namespace settingsui;

// Each option has one index across captions, icons and check boxes: 0 compacts, 1 backs up, 2
// copies. maintenanceValues() and load() rely on the same numbers, so reordering the captions
// means changing those too.
SettingsMaintenancePage::SettingsMaintenancePage(QWidget *parent) : SettingsPage(parent)
{
    QWidget *page = this;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    const QStringList captions = {QStringLiteral("On exit, compact and repair database"),
                                  QStringLiteral("On exit, backup database"),
                                  QStringLiteral("On exit, copy the database files to another location")};
    for (int i = 0; i < 3; ++i) {
        m_img[std::size_t(i)] = new QLabel(page);
        m_img[std::size_t(i)]->setObjectName(QStringLiteral("Img(%1)").arg(i));
        m_check[std::size_t(i)] = new QCheckBox(captions.at(i), page);
        m_check[std::size_t(i)]->setObjectName(QStringLiteral("Check(%1)").arg(i));
        g->addWidget(m_img[std::size_t(i)], i, 0);
        g->addWidget(m_check[std::size_t(i)], i, 1, 1, 2);
        // The index is captured by value, since the loop variable is gone when a click arrives.
        // Only option 2 has further controls to show or hide. setChecked() does not emit clicked,
        // which is why load() calls showCopyDestination() itself.
        connect(m_check[std::size_t(i)], &QCheckBox::clicked, this, [this, i] {
            if (i == 2)
                showCopyDestination(m_check[2]->isChecked());
            emit edited();
        });
    }
    m_txtLocation = readOnlyBox(page, QStringLiteral("txtLocation"));
    m_cmdLocation = dotsButton(page, QStringLiteral("cmdLocation"));
    // The copy's name is fixed, so a user with several catalogues must learn it before choosing the folder.
    m_lblLocationNote = new QLabel(QStringLiteral("The copy is saved in this folder as \"Velloran.vlb\", replacing "
                                                  "the file of that name there. Another catalogue's copy, or a file "
                                                  "that another program has open or that cannot be read, is never "
                                                  "replaced: the copy then goes beside it. Give each catalogue a "
                                                  "backup folder of its own."),
                                   page);
    m_lblLocationNote->setObjectName(QStringLiteral("lblLocationNote"));
    m_lblLocationNote->setWordWrap(true);
    g->addWidget(m_txtLocation, 3, 1);
    g->addWidget(m_cmdLocation, 3, 2);
    g->addWidget(m_lblLocationNote, 4, 1, 1, 2);
    // Hidden until load() knows whether the copy is switched on.
    showCopyDestination(false);
    g->setColumnStretch(1, 1);
    g->setRowStretch(5, 1);
    connect(m_cmdLocation, &QPushButton::clicked, this, [this] { chooseDestination(); });
    // The location is set by load() and chooseDestination(); this connection turns either change
    // into edited().
    connect(m_txtLocation, &QLineEdit::textChanged, this, &SettingsPage::edited);
}

// The folder is included even while the copy is off and its box hidden, so unticking the copy and
// applying does not blank the destination.
MaintenanceValues SettingsMaintenancePage::maintenanceValues() const
{
    return {m_check[0]->isChecked() ? 1 : 0, m_check[1]->isChecked() ? 1 : 0, m_check[2]->isChecked() ? 1 : 0,
            m_txtLocation->text()};
}

void SettingsMaintenancePage::load()
{
    const MaintenanceValues v = LoadMaintenanceValues();
    // Only a stored 1 ticks a box; a stored 2 leaves it clear, and maintenanceValues() then
    // reports 0.
    m_check[0]->setChecked(v.compact == 1);
    m_check[1]->setChecked(v.backup == 1);
    m_check[2]->setChecked(v.copyDb == 1);
    m_txtLocation->setText(v.destFolder);
    showCopyDestination(m_check[2]->isChecked());
    // Taken from the controls rather than from v, so a stored number other than 0 or 1 does not
    // make the page look changed as soon as it opens.
    m_maintenanceRef = maintenanceValues();
    // Same order as the captions: the picture at index i belongs to check box i.
    const QStringList images = {QStringLiteral("Compact"), QStringLiteral("Backup"), QStringLiteral("DbCopy")};
    for (int i = 0; i < 3; ++i)
        m_img[std::size_t(i)]->setPixmap(IconRegistry::picture(ImageList::IL16, images.at(i)));
}

bool SettingsMaintenancePage::isChanged() const
{
    return maintenanceValues() != m_maintenanceRef;
}

// One snapshot serves both the write and the new reference. If the write fails, the reference is
// kept and isChanged() goes on reporting the difference.
bool SettingsMaintenancePage::apply()
{
    const MaintenanceValues v = maintenanceValues();
    if (!WriteMaintenanceSettings(v))
        return false;
    ReadMaintenanceSettings();
    m_maintenanceRef = v;
    return true;
}

QString SettingsMaintenancePage::sectionName() const
{
    return QStringLiteral("Maintenance");
}

// Changes visibility only. The folder text survives hiding, so ticking the copy again brings back
// the same destination.
void SettingsMaintenancePage::showCopyDestination(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_txtLocation, m_cmdLocation, m_lblLocationNote})
        w->setVisible(on);
}

// Cancelling, or choosing the database's folder, leaves the previous destination in place. The
// comparison uses DataFolders.Database, the folder in force, not a value still being edited on
// another tab.
void SettingsMaintenancePage::chooseDestination()
{
    QString path;
    if (!BrowseForFolder(QStringLiteral("Please choose the destination folder"), path))
        return;
    // The exit maintenance refuses the database's own folder however it is named; so does the choice.
    if (IsDatabaseFolder(path, DataFolders.Database)) {
        msgBox(QStringLiteral("Backup folder and current database folder cannot be the same!"), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return;
    }
    m_txtLocation->setText(path);
}

} // namespace vl
