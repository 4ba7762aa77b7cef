// The Html tab: the pages' colours, fonts, output folder and title.
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/pictureintake.h"
#include "core/windowplacement.h"
#include "platform/iinteractive.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

namespace vl {

using namespace settingsui;

namespace {

// "14pt (Default)" counts as 14. A stored size the list has no entry for has nothing chosen; it stays as it was.
qint32 entrySize(const QComboBox *box, qint32 stored)
{
    return box->currentIndex() < 0 ? stored : qint32(LeadingNumber(box->currentText()));
}

int sizeIndex(const QComboBox *box, qint32 size)
{
    for (int i = 0; i < box->count(); ++i)
        if (LeadingNumber(box->itemText(i)) == size)
            return i;
    return -1;
}

} // namespace

frmSettings::WebBuilderState frmSettings::webBuilderState() const
{
    return {swatchColour(m_repBack),   swatchColour(m_repText),       m_txtRepImage->text(),
            m_txtOutputDir->text(),    m_txtMainPageTitle->text(),    m_cboHeader->currentIndex(),
            m_cboText->currentIndex(), m_cboTextType->currentIndex(), m_checkSignature->isChecked() ? 1 : 0};
}

ReportValues frmSettings::reportValues() const
{
    ReportValues v;
    v.backgroundColor = swatchColour(m_repBack);
    v.backgroundImage = m_txtRepImage->text();
    v.textFontColor = swatchColour(m_repText);
    v.headerFontSize = entrySize(m_cboHeader, ReportSettings.HeaderFontSize);
    v.textFontSize = entrySize(m_cboText, ReportSettings.TextFontSize);
    // A stored font that is not installed here has no entry to choose; it stays as it was.
    v.textFontType = m_cboTextType->currentIndex() < 0 ? ReportSettings.TextFontType : m_cboTextType->currentText();
    v.outputDir = m_txtOutputDir->text();
    v.mainPageTitle = m_txtMainPageTitle->text();
    v.signature = m_checkSignature->isChecked() ? 1 : 0;
    return v;
}

void frmSettings::LoadWebBuilderTab()
{
    showColour(m_repBack, ReportSettings.BackgroundColor);
    m_txtRepImage->setText(ReportSettings.BackgroundImage);
    showColour(m_repText, ReportSettings.TextFontColor);
    m_txtOutputDir->setText(ReportSettings.OutputDir);
    m_txtMainPageTitle->setText(ReportSettings.MainPageTitle);
    m_checkSignature->setChecked(ReportSettings.Signature != 0);
    m_cboHeader->setCurrentIndex(sizeIndex(m_cboHeader, ReportSettings.HeaderFontSize));
    m_cboText->setCurrentIndex(sizeIndex(m_cboText, ReportSettings.TextFontSize));
    // Outline fonts stand for the TrueType families of the pages' readers.
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort();
    families.removeDuplicates();
    m_cboTextType->addItems(families);
    m_cboTextType->setCurrentIndex(families.indexOf(ReportSettings.TextFontType));
    // A list whose stored value matched no entry counts as unchanged while nothing is chosen in it.
    m_webRef = webBuilderState();
}

bool frmSettings::WebBuilderChanged() const
{
    return webBuilderState() != m_webRef;
}

void frmSettings::chooseSwatchColor(QLabel *sw)
{
    const qint32 start = swatchColour(sw);
    const qint32 chosen = chooseColor(start, m_checkColor2->isChecked());
    if (chosen == start)
        return;
    showColour(sw, chosen);
    UpdateApplyButton();
}

void frmSettings::chooseBackgroundImage()
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Open;
    r.title = QStringLiteral("Select background image");
    r.filter = PictureOpenFilter();
    r.initialDir = GetLastDir(QStringLiteral("BackImage"));
    const FileDialogResult result = interactive().fileDialog(r);
    if (!result.accepted || result.files.isEmpty() || result.files.first().isEmpty())
        return;
    const QString file = result.files.first();
    m_txtRepImage->setText(BackgroundImageText(file));
    SetLastDir(QStringLiteral("BackImage"), file);
    UpdateApplyButton();
}

void frmSettings::chooseOutputDir()
{
    QString path;
    if (BrowseForFolder(QStringLiteral("Please locate the output directory"), path))
        m_txtOutputDir->setText(OutputFolderFor(path));
}

} // namespace vl
