// The Folders tab: the data folders.
#include "maintenance/ui/settingsfolderspage.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/datafolderowner.h"
#include "core/globals.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/files/filefolders.h"
#include "winutil/olecolor.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

using namespace settingsui;

namespace {

const QColor Red = colorFromRgbValue(255);

} // namespace

SettingsFoldersPage::SettingsFoldersPage(QWidget *parent) : SettingsPage(parent)
{
    QWidget *page = this;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    auto *dbCaption = new QLabel(QStringLiteral("Database file:"), page);
    // Number 3, because 0 to 2 belong to the data folders in the loop below.
    dbCaption->setObjectName(QStringLiteral("lblFolder(3)"));
    m_txtDbFile = new QLineEdit(page);
    m_txtDbFile->setObjectName(QStringLiteral("txtDbFile"));
    m_txtDbFile->setReadOnly(true);
    m_txtDbFile->setEnabled(false);
    g->addWidget(dbCaption, 0, 0);
    g->addWidget(m_txtDbFile, 0, 1);
    const QStringList captions = {QStringLiteral("Images:"), QStringLiteral("Documents:"), QStringLiteral("Labels:")};
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(captions.at(i), page);
        caption->setObjectName(QStringLiteral("lblFolder(%1)").arg(i));
        m_txtFolder[std::size_t(i)] = readOnlyBox(page, QStringLiteral("txtFolder(%1)").arg(i));
        QPushButton *b = dotsButton(page, QStringLiteral("cmdFolder(%1)").arg(i), QStringLiteral("Load folder"));
        g->addWidget(caption, i + 1, 0);
        g->addWidget(m_txtFolder[std::size_t(i)], i + 1, 1);
        g->addWidget(b, i + 1, 2);
        connect(b, &QPushButton::clicked, this, [this, i] { ChooseDataFolder(i); });
        // Also fires when load() or ChooseDataFolder() puts a different text into a box.
        connect(m_txtFolder[std::size_t(i)], &QLineEdit::textChanged, this, &SettingsPage::edited);
    }
    g->setRowStretch(4, 1);
}

FolderValues SettingsFoldersPage::folderValues() const
{
    return {m_txtFolder[0]->text(), m_txtFolder[1]->text(), m_txtFolder[2]->text()};
}

void SettingsFoldersPage::load()
{
    const FolderValues v = LoadFolderValues();
    m_txtFolder[0]->setText(v.images);
    m_txtFolder[1]->setText(v.documents);
    m_txtFolder[2]->setText(v.labels);
    m_txtDbFile->setText(DataFolders.Database);
    // A folder that does not exist is shown in red. This is checked on loading, not while the page
    // stays open.
    for (QLineEdit *box : m_txtFolder)
        setTextColor(box, FolderExists(box->text()) ? DarkBlue : Red);
    m_foldersRef = folderValues();
    // Claims agreed to but not yet applied are dropped together with the unsaved choices.
    m_claims = {};
}

bool SettingsFoldersPage::isChanged() const
{
    // A pending claim counts as a change even if the path is the same, as when the user picks the
    // current folder again and agrees to claim it.
    return folderValues() != m_foldersRef
        || std::any_of(m_claims.begin(), m_claims.end(), [](const QString &c) { return !c.isEmpty(); });
}

// Claims come before the settings are written, so a refused claim stops the save and the stored
// folders stay as they were. A claim that succeeded is cleared at once and is not repeated when a
// later step fails and the user applies again.
bool SettingsFoldersPage::apply()
{
    const FolderValues v = folderValues();
    for (std::size_t i = 0; i < m_claims.size(); ++i) {
        QString why;
        // A claim counts only while its box still shows the folder it was agreed for, and it needs
        // an open database.
        if (m_claims[i].isEmpty() || m_txtFolder[i]->text() != m_claims[i] || !Cn)
            continue;
        if (!DataFolderOwner::claim(*Cn, m_claims[i], &why)) {
            msgBox(why, MsgButtons::Ok, MsgIcon::Critical);
            return false;
        }
        m_claims[i].clear();
    }
    if (!WriteDataFolders(v))
        return false;
    // Refreshes the shared folder settings from what was just written, before the page takes these
    // values as its new reference.
    ReadDataFolders();
    m_foldersRef = v;
    return true;
}

QString SettingsFoldersPage::sectionName() const
{
    return QStringLiteral("Data folders");
}

// Lets the user pick a folder and checks its name, then its standing towards this catalogue. Any
// refusal returns before the box or its pending claim is touched, so the previous choice stays in
// force.
void SettingsFoldersPage::ChooseDataFolder(int index)
{
    const QString name = DataFolderName(index);
    QString path;
    if (!BrowseForFolder(QStringLiteral("Please locate ") + name + QStringLiteral(" folder"), path))
        return;
    const QString accepted = AcceptDataFolder(index, path);
    if (accepted.isEmpty()) {
        msgBox(QStringLiteral("Invalid folder!\nThe folder must be named exactly \"%1\" (letter case counts): "
                              "choose or create a folder of that name.")
                   .arg(name),
               MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // Every write of this catalogue there would be refused: say so now, not at the first picture added.
    DataFolderOwner::Look look = Cn ? DataFolderOwner::look(*Cn, accepted) : DataFolderOwner::Look{};
    // A shared place overrides the standing found above, so even a folder that is this catalogue's
    // own is then refused. Folders that are missing or not readable are refused anyway and skip
    // this test.
    if (Cn && look.standing != DataFolderOwner::Standing::Missing
        && look.standing != DataFolderOwner::Standing::NotReadable) {
        // The other folders as chosen on this page, not yet saved.
        QList<DataFolderOwner::Kin> others;
        // The box being changed is left out, since its present folder is about to be replaced.
        for (int i = 0; i < 3; ++i)
            if (i != index)
                others.append({m_txtFolder[std::size_t(i)]->text(), DataFolderOwner::kindOf(i)});
        if (QString why = DataFolderOwner::sharedPlace(*Cn, accepted, others); !why.isEmpty()) {
            look.standing = DataFolderOwner::Standing::SharedPlace;
            look.reason = why;
        }
    }
    // Three outcomes: accepted as it is, refused with the reason, or left to the user's answer.
    switch (look.standing) {
    case DataFolderOwner::Standing::Own:
    case DataFolderOwner::Standing::Unclaimed:
        // Drops a claim agreed to earlier for this box, since the folder now chosen needs none.
        m_claims[std::size_t(index)].clear();
        break;
    case DataFolderOwner::Standing::Missing:
    case DataFolderOwner::Standing::NotReadable:
    case DataFolderOwner::Standing::SharedPlace:
    case DataFolderOwner::Standing::OtherName:
    case DataFolderOwner::Standing::Another:
        msgBox(QStringLiteral("The folder %1 %2.\nThis catalogue cannot keep its files there: choose or create "
                              "another \"%3\" folder.")
                   .arg(QDir::toNativeSeparators(accepted), DataFolderOwner::phrase(look), name),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    case DataFolderOwner::Standing::UnclaimedFiles:
    case DataFolderOwner::Standing::Unreadable:
    case DataFolderOwner::Standing::ThisFileBefore: {
        // Only the user can tell whether it is this catalogue's.
        MessageRequest q;
        q.text = QStringLiteral("The folder %1 %2.\n\n")
                     .arg(QDir::toNativeSeparators(accepted), DataFolderOwner::phrase(look))
               + DataFolderOwner::claimTerms()
               + QStringLiteral(" No: choose or create another \"%1\" folder.\n\nUse it for this catalogue?").arg(name);
        q.icon = MsgIcon::Question;
        q.buttons = MsgButtons::YesNo;
        // The second button is No, so pressing Enter does not claim the folder.
        q.defaultButton = 2;
        if (interactive().message(q) != MsgResult::Yes)
            return;
        // Only noted here: apply() makes the claim, so leaving the page without applying marks
        // nothing in the folder.
        m_claims[std::size_t(index)] = accepted;
        break;
    }
    }
    QLineEdit *box = m_txtFolder[std::size_t(index)];
    box->setText(accepted);
    setTextColor(box, DarkBlue);
    // Needed although textChanged is connected: choosing the same path again emits no textChanged,
    // yet the pending claim may have changed.
    emit edited();
}

} // namespace vl
