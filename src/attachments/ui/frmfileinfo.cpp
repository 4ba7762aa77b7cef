/*
 * Shows the properties of one file, without letting the user change them, on a General tab and, if
 * the file has version information, a Version tab. The constructor builds both pages; onLoad calls
 * fill, which points m_info at UserFile, copies its values into the fields and then does the same
 * with m_versionInfo. Picking an entry in the version list runs showVersionEntry, which shows its
 * value. UserFile must be set before the form loads.
 */
#include "attachments/ui/frmfileinfo.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "platform/values/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <algorithm>

namespace vl {

namespace {

// A read-only field that looks like the label text of a property sheet.
QLineEdit *field(QWidget *page, const char *name, int x, int y, int w)
{
    // Positions and widths come in twips and are converted here. The height of 285 twips is the
    // same as in caption(), so a caption and a field given the same y line up. Read-only still
    // lets the user select and copy the text.
    auto *e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    e->setGeometry(twipsToPx(x), twipsToPx(y), twipsToPx(w), twipsToPx(285));
    return e;
}

QLabel *caption(QWidget *page, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, page);
    l->setGeometry(twipsToPx(x), twipsToPx(y), twipsToPx(1500), twipsToPx(285));
    return l;
}

// The etched line between groups of fields.
void etchedLine(QWidget *page, int index, int y)
{
    auto *line = new QFrame(page);
    // The index only becomes part of the object name, as in "Line1(2)".
    line->setObjectName(QStringLiteral("Line1(%1)").arg(index));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Position and length are converted from twips, while the thickness is a plain 2 pixels.
    line->setGeometry(twipsToPx(120), twipsToPx(y), twipsToPx(6600), 2);
}

} // namespace

frmFileInfo::frmFileInfo(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmFileInfo"), true)
{
    makeFixed(7320, 6300);
    setHelpTopic(HelpContext::FileProperties);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabInfo"));
    m_tabs->setGeometry(twipsToPx(90), twipsToPx(90), twipsToPx(7140), twipsToPx(6120));

    // Created without a parent: addTab below hands the page to the tab widget, which then owns it.
    m_general = new QWidget;
    m_general->setObjectName(QStringLiteral("frmGeneral"));
    m_icon = new QLabel(m_general);
    m_icon->setObjectName(QStringLiteral("picIcon"));
    m_icon->setGeometry(twipsToPx(120), twipsToPx(150), 32, 32);
    m_name = field(m_general, "txtFilename", 1680, 240, 5000);
    etchedLine(m_general, 0, 760);
    caption(m_general, QStringLiteral("Type:"), 120, 900);
    m_type = field(m_general, "txtType", 1680, 900, 5000);
    caption(m_general, QStringLiteral("Location:"), 120, 1230);
    m_location = field(m_general, "txtLocation", 1680, 1230, 5000);
    caption(m_general, QStringLiteral("Size:"), 120, 1560);
    m_size = field(m_general, "txtSize", 1680, 1560, 5000);
    caption(m_general, QStringLiteral("Compressed Size:"), 120, 1890);
    m_compSize = field(m_general, "txtCompSize", 1680, 1890, 5000);
    etchedLine(m_general, 2, 2300);
    caption(m_general, QStringLiteral("Created:"), 120, 2440);
    m_created = field(m_general, "txtCreated", 1680, 2440, 5000);
    caption(m_general, QStringLiteral("Modified:"), 120, 2770);
    m_modified = field(m_general, "txtModified", 1680, 2770, 5000);
    caption(m_general, QStringLiteral("Accessed:"), 120, 3100);
    m_accessed = field(m_general, "txtAccessed", 1680, 3100, 5000);
    etchedLine(m_general, 4, 3510);
    caption(m_general, QStringLiteral("MS-DOS name:"), 120, 3650);
    m_dosName = field(m_general, "txtDosName", 1680, 3650, 5000);
    caption(m_general, QStringLiteral("MS-DOS path:"), 120, 3980);
    m_dosPath = field(m_general, "txtDosPath", 1680, 3980, 5000);
    caption(m_general, QStringLiteral("Attributes:"), 120, 4440);
    // The position in this list is the attribute's index from here on. The arrays of states in the
    // click handler and in fill() must keep the same order, or a box would show another attribute.
    // The & marks the shortcut letter.
    const std::array<const char *, 6> attrCaptions = {"&Read-only", "Ar&chive", "Co&mpressed",
                                                      "Hi&dden",    "&System",  "&Temporary"};
    // Three columns 1300 twips apart, wider where a caption needs more in the window's font.
    std::array<QCheckBox *, 6> attrs{};
    int column = twipsToPx(1300);
    for (int i = 0; i < 6; ++i) {
        attrs[size_t(i)] = new QCheckBox(QString::fromLatin1(attrCaptions[size_t(i)]), m_general);
        // The widest box sets the width for all, so the boxes are placed in a second loop, once
        // all six are measured.
        column = std::max(column, attrs[size_t(i)]->sizeHint().width());
    }
    for (int i = 0; i < 6; ++i) {
        QCheckBox *box = attrs[size_t(i)];
        box->setObjectName(QStringLiteral("chkAttr(%1)").arg(i));
        // Index 4, for example, gives column 4 % 3 = 1 and row 4 / 3 = 1, so that box stands one
        // column in and 360 twips lower, at 4800.
        box->setGeometry(twipsToPx(1680) + (i % 3) * column, twipsToPx(4440 + (i / 3) * 360), column, twipsToPx(285));
        // The window only shows: a click puts the box back as the file has it.
        connect(box, &QCheckBox::clicked, this, [this, box, i] {
            const std::array<bool, 6> on = {m_info.attrReadOnly(), m_info.attrArchive(), m_info.attrCompressed(),
                                            m_info.attrHidden(),   m_info.attrSystem(),  m_info.attrTemporary()};
            // setChecked does not emit clicked, so putting the box back does not start this
            // handler again.
            box->setChecked(on[size_t(i)]);
        });
        m_attrs[size_t(i)] = box;
    }
    m_tabs->addTab(m_general, QStringLiteral("General"));

    // Shown only for a file with a version block, when fill() adds its tab.
    m_version = new QWidget(this);
    // The window is the page's parent, so the page is freed even if its tab is never added.
    // Without hide() it would appear together with the window, outside the tabs.
    m_version->hide();
    m_version->setObjectName(QStringLiteral("frmVersion"));
    caption(m_version, QStringLiteral("File version::"), 120, 240);
    m_fileVer = field(m_version, "txtFileVer", 1680, 240, 5000);
    caption(m_version, QStringLiteral("Description:"), 120, 570);
    m_description = field(m_version, "txtDescription", 1680, 570, 5000);
    caption(m_version, QStringLiteral("Copyright:"), 120, 900);
    m_copyright = field(m_version, "txtCopyright", 1680, 900, 5000);
    auto *group = new QGroupBox(QStringLiteral("Other version information"), m_version);
    group->setObjectName(QStringLiteral("frmVerInfo"));
    group->setGeometry(twipsToPx(120), twipsToPx(1380), twipsToPx(6720), twipsToPx(3900));
    auto *itemLabel = new QLabel(QStringLiteral("Item name:"), group);
    itemLabel->setGeometry(twipsToPx(120), twipsToPx(300), twipsToPx(2000), twipsToPx(285));
    auto *valueLabel = new QLabel(QStringLiteral("Value:"), group);
    valueLabel->setGeometry(twipsToPx(2520), twipsToPx(300), twipsToPx(2000), twipsToPx(285));
    m_verList = new QListWidget(group);
    m_verList->setObjectName(QStringLiteral("lstVerInfo"));
    m_verList->setGeometry(twipsToPx(120), twipsToPx(600), twipsToPx(2280), twipsToPx(3120));
    m_verValue = new QLineEdit(group);
    m_verValue->setObjectName(QStringLiteral("txtVerInfo"));
    m_verValue->setReadOnly(true);
    m_verValue->setGeometry(twipsToPx(2520), twipsToPx(600), twipsToPx(4080), twipsToPx(315));
    connect(m_verList, &QListWidget::currentRowChanged, this, [this] { showVersionEntry(); });
}

void frmFileInfo::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Properties")));
    // Has to run before the title is set, because the title takes the name from its field.
    fill();
    setWindowTitle(QStringLiteral(" Properties - ") + m_name->text());
}

void frmFileInfo::fill()
{
    m_tabs->setCurrentIndex(0);
    // The path as given: on Linux another letter case names another file.
    m_info.setFullPathName(UserFile);
    m_name->setText(m_info.DisplayName());
    m_type->setText(m_info.TypeName());
    m_location->setText(m_info.FilePath());
    m_size->setText(CFileInfo::FormatFileSize(m_info.Size()));
    // The compressed size is asked for only when the file has the attribute; otherwise a sentence
    // stands in its place.
    m_compSize->setText(m_info.attrCompressed() ? CFileInfo::FormatFileSize(m_info.CompressedSize())
                                                : QStringLiteral("File is not compressed"));
    m_created->setText(CFileInfo::FormatFileDate(m_info.CreationTime()));
    m_modified->setText(CFileInfo::FormatFileDate(m_info.ModifyTime()));
    m_accessed->setText(CFileInfo::FormatFileDate(m_info.LastAccessTime()));
    // Linux has no short names.
    m_dosName->setText(QStringLiteral("Not available"));
    m_dosPath->setText(QStringLiteral("Not available"));
    const std::array<bool, 6> on = {m_info.attrReadOnly(), m_info.attrArchive(), m_info.attrCompressed(),
                                    m_info.attrHidden(),   m_info.attrSystem(),  m_info.attrTemporary()};
    for (int i = 0; i < 6; ++i)
        m_attrs[size_t(i)]->setChecked(on[size_t(i)]);
    m_icon->setPixmap(m_info.hIcon().pixmap(32, 32));
    // Long texts show from their start.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setCursorPosition(0);

    // The path is read back from m_info, so both tabs describe the same file.
    m_versionInfo.setFullPathName(m_info.FullPathName());
    if (!m_versionInfo.Available()) {
        // Two tabs mean that an earlier fill added the Version tab. removeTab takes the page out
        // without deleting it, so a later fill can add it again.
        if (m_tabs->count() == 2)
            m_tabs->removeTab(1);
        return;
    }
    if (m_tabs->count() == 1)
        m_tabs->addTab(m_version, QStringLiteral("Version"));
    m_fileVer->setText(m_versionInfo.FileVersion());
    m_description->setText(m_versionInfo.FileDescription());
    m_copyright->setText(m_versionInfo.LegalCopyright());
    m_verList->clear();
    for (int i = 0; i <= 14; ++i) {
        // Entries without a value and the numbers 3, 4 and 6 are left out, so list rows and entry
        // numbers drift apart. If all others have a value, number 5 lands in row 3; hence the
        // number itself is kept in UserRole.
        if (i == 3 || i == 4 || i == 6 || m_versionInfo.PredefinedValue(i).isEmpty())
            continue;
        auto *item = new QListWidgetItem(CFileVersionInfo::PredefinedName(i), m_verList);
        item->setData(Qt::UserRole, i);
    }
    // Selecting the first row sends currentRowChanged, which fills the value field through
    // showVersionEntry.
    if (m_verList->count() > 0)
        m_verList->setCurrentRow(0);
    // The pass further up ran before these texts were set, so the version fields need one of their
    // own.
    for (QLineEdit *e : m_version->findChildren<QLineEdit *>())
        e->setCursorPosition(0);
}

void frmFileInfo::showVersionEntry()
{
    const QListWidgetItem *item = m_verList->currentItem();
    // With no current item, as in an empty list, the value field is cleared.
    m_verValue->setText(item ? m_versionInfo.PredefinedValue(item->data(Qt::UserRole).toInt()) : QString());
}

} // namespace vl
