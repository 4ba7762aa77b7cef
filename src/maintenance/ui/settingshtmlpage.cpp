// The Html tab: the pages' colours, fonts, output folder and title.
#include "maintenance/ui/settingshtmlpage.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/pictureintake.h"
#include "core/windowplacement.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

using namespace settingsui;

namespace {

// "14pt (Default)" counts as 14. A stored size the list has no entry for has nothing chosen; it stays as it was.
qint32 entrySize(const QComboBox *box, qint32 stored)
{
    return box->currentIndex() < 0 ? stored : qint32(LeadingNumber(box->currentText()));
}

// Returns the first entry whose leading number equals the size, or -1 when none does. Given to
// setCurrentIndex(), -1 clears the choice, and entrySize() then hands the stored size back.
int sizeIndex(const QComboBox *box, qint32 size)
{
    for (int i = 0; i < box->count(); ++i)
        if (LeadingNumber(box->itemText(i)) == size)
            return i;
    return -1;
}

} // namespace

// Builds and wires the controls but fills in no values: the three lists stay empty until load()
// runs. The object names are set on the controls the rest of the class reads and on the buttons
// that open choosers.
SettingsHtmlPage::SettingsHtmlPage(QWidget *parent) : SettingsPage(parent)
{
    QWidget *page = this;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Puts a label in column 0 of the current row without advancing it. The last widget or layout
    // added to a row does the row++, so a new control in an existing row must go in before that
    // one.
    const auto caption = [&](const QString &text) { g->addWidget(new QLabel(text, page), row, 0); };
    caption(QStringLiteral("Background color:"));
    m_repBack = swatch(page, QStringLiteral("LabelRepBackColor"));
    QPushButton *backButton = dotsButton(page, QStringLiteral("cmdRepBackColor"));
    g->addWidget(m_repBack, row, 1, Qt::AlignLeft);
    g->addWidget(backButton, row++, 3);
    caption(QStringLiteral("Use background image:"));
    m_txtRepImage = new QLineEdit(page);
    m_txtRepImage->setObjectName(QStringLiteral("txtRepImage"));
    QPushButton *imageButton = dotsButton(page, QStringLiteral("cmdRepImage"));
    g->addWidget(m_txtRepImage, row, 1, 1, 2);
    g->addWidget(imageButton, row++, 3);
    caption(QStringLiteral("Text color:"));
    m_repText = swatch(page, QStringLiteral("LabelRepTextColor"));
    QPushButton *textButton = dotsButton(page, QStringLiteral("cmdRepTextColor"));
    g->addWidget(m_repText, row, 1, Qt::AlignLeft);
    g->addWidget(textButton, row++, 3);
    caption(QStringLiteral("Font size:   Header"));
    m_cboHeader = new QComboBox(page);
    m_cboHeader->setObjectName(QStringLiteral("cboHeader"));
    auto *sizes = new QHBoxLayout;
    sizes->addWidget(m_cboHeader);
    sizes->addWidget(new QLabel(QStringLiteral("Body:"), page));
    m_cboText = new QComboBox(page);
    m_cboText->setObjectName(QStringLiteral("cboText"));
    sizes->addWidget(m_cboText);
    sizes->addStretch(1);
    g->addLayout(sizes, row++, 1, 1, 3);
    caption(QStringLiteral("Text font type:"));
    m_cboTextType = new QComboBox(page);
    m_cboTextType->setObjectName(QStringLiteral("cboTextType"));
    g->addWidget(m_cboTextType, row++, 1, 1, 2);
    caption(QStringLiteral("Output directory:"));
    m_txtOutputDir = new QLineEdit(page);
    m_txtOutputDir->setObjectName(QStringLiteral("txtOutputDir"));
    QPushButton *outButton = dotsButton(page, QStringLiteral("cmdOutputDir"));
    g->addWidget(m_txtOutputDir, row, 1, 1, 2);
    g->addWidget(outButton, row++, 3);
    caption(QStringLiteral("Main page title:"));
    m_txtMainPageTitle = new QLineEdit(page);
    m_txtMainPageTitle->setObjectName(QStringLiteral("txtMainPageTitle"));
    g->addWidget(m_txtMainPageTitle, row++, 1, 1, 3);
    caption(QStringLiteral("Signature on footer:"));
    m_checkSignature = new QCheckBox(page);
    m_checkSignature->setObjectName(QStringLiteral("CheckSignature"));
    g->addWidget(m_checkSignature, row++, 1);
    m_checkColor2 = new QCheckBox(QStringLiteral("Html color picker"), page);
    m_checkColor2->setObjectName(QStringLiteral("CheckColor2"));
    g->addWidget(m_checkColor2, row++, 0, 1, 4);
    g->setColumnStretch(2, 1);
    // By now row is one past the last row used, so this empty row takes the spare height and the
    // controls stay together at the top.
    g->setRowStretch(row, 1);

    // A swatch is a plain label with no change signal, so chooseSwatchColor() has to emit edited()
    // itself.
    connect(backButton, &QPushButton::clicked, this, [this] { chooseSwatchColor(m_repBack); });
    connect(textButton, &QPushButton::clicked, this, [this] { chooseSwatchColor(m_repText); });
    connect(imageButton, &QPushButton::clicked, this, [this] { chooseBackgroundImage(); });
    connect(outButton, &QPushButton::clicked, this, [this] { chooseOutputDir(); });
    // textChanged also fires when code sets a different text, so load() and the choosers raise
    // edited() through these connections as well as typing does.
    for (QLineEdit *box : {m_txtRepImage, m_txtOutputDir, m_txtMainPageTitle})
        connect(box, &QLineEdit::textChanged, this, &SettingsPage::edited);
    for (QComboBox *box : {m_cboHeader, m_cboText, m_cboTextType})
        connect(box, &QComboBox::currentIndexChanged, this, &SettingsPage::edited);
    // clicked comes from the user, not from setChecked(), so load() can set the box without
    // raising edited() here.
    connect(m_checkSignature, &QCheckBox::clicked, this, &SettingsPage::edited);
    // This choice takes effect at once and does not wait for apply(). It is in neither
    // WebBuilderState nor ReportValues, so ticking it does not make the page count as changed.
    connect(m_checkColor2, &QCheckBox::clicked, this,
            [this] { RuntimeSettings.HtmlColor2 = m_checkColor2->isChecked() ? 1 : 0; });
}

// The braces fill WebBuilderState by position, so their order must follow the members of the
// struct. Lists are compared by index, not by text: one with nothing chosen gives -1 both here and
// in the reference, and so compares equal.
SettingsHtmlPage::WebBuilderState SettingsHtmlPage::webBuilderState() const
{
    return {swatchColour(m_repBack),   swatchColour(m_repText),       m_txtRepImage->text(),
            m_txtOutputDir->text(),    m_txtMainPageTitle->text(),    m_cboHeader->currentIndex(),
            m_cboText->currentIndex(), m_cboTextType->currentIndex(), m_checkSignature->isChecked() ? 1 : 0};
}

// Collects what apply() writes. A list with nothing chosen falls back to ReportSettings, so
// changing only the title does not lose a stored size or font. For example, a stored size of 15
// without an entry is passed on as 15, while choosing "14pt (Default)" passes 14.
ReportValues SettingsHtmlPage::reportValues() const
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

// Fills the lists before choosing in them, and takes the reference last, once each control holds
// its stored value. addItems() appends to what a list already holds, so this is meant to run once
// for a page.
void SettingsHtmlPage::load()
{
    m_cboHeader->addItems(HeaderFontSizes());
    m_cboText->addItems(BodyFontSizes());
    showColour(m_repBack, ReportSettings.BackgroundColor);
    m_txtRepImage->setText(ReportSettings.BackgroundImage);
    showColour(m_repText, ReportSettings.TextFontColor);
    m_txtOutputDir->setText(ReportSettings.OutputDir);
    m_txtMainPageTitle->setText(ReportSettings.MainPageTitle);
    m_checkSignature->setChecked(ReportSettings.Signature != 0);
    // Adding entries to an empty list makes the first one current. This call replaces that choice,
    // and with -1 it removes it, so an unmatched stored size is not mistaken for the first entry.
    m_cboHeader->setCurrentIndex(sizeIndex(m_cboHeader, ReportSettings.HeaderFontSize));
    m_cboText->setCurrentIndex(sizeIndex(m_cboText, ReportSettings.TextFontSize));
    // Outline fonts stand for the TrueType families of the pages' readers.
    QStringList families;
    // Private families, which Qt marks as the system's own, are left out together with those that
    // do not scale smoothly.
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort();
    families.removeDuplicates();
    m_cboTextType->addItems(families);
    // The list was empty before, so positions in families and in the box agree. indexOf() compares
    // exactly, including case, and gives -1 for a font that is not there.
    m_cboTextType->setCurrentIndex(families.indexOf(ReportSettings.TextFontType));
    // A list whose stored value matched no entry counts as unchanged while nothing is chosen in it.
    m_webRef = webBuilderState();
    m_checkColor2->setChecked(RuntimeSettings.HtmlColor2 != 0);
}

bool SettingsHtmlPage::isChanged() const
{
    return webBuilderState() != m_webRef;
}

// On a failed write the reference stays, so the page still counts as changed and can be applied
// again. After a success the settings are read back, because reportValues() falls back on them for
// lists with nothing chosen. The controls themselves are not refilled.
bool SettingsHtmlPage::apply()
{
    if (!WriteReportSettings(reportValues()))
        return false;
    ReadReportSettings();
    m_webRef = webBuilderState();
    return true;
}

QString SettingsHtmlPage::sectionName() const
{
    return QStringLiteral("Reports");
}

// The swatch itself holds the chosen colour until apply() reads it. Getting the start colour back
// counts as no change, so nothing is redrawn and edited() is not raised.
void SettingsHtmlPage::chooseSwatchColor(QLabel *sw)
{
    const qint32 start = swatchColour(sw);
    const qint32 chosen = chooseColour(window(), start, m_checkColor2->isChecked());
    if (chosen == start)
        return;
    showColour(sw, chosen);
    emit edited();
}

// Leaving the dialog without a file changes neither the text box nor the remembered folder. The
// box receives the text BackgroundImageText() makes of the path, while SetLastDir() is given the
// path itself.
void SettingsHtmlPage::chooseBackgroundImage()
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
    // setText() raises edited() only if the text differs; this raises it after every accepted
    // file.
    emit edited();
}

// Needs no emit of its own: a different folder text raises edited() through textChanged, and
// choosing the folder already shown leaves the page unchanged.
void SettingsHtmlPage::chooseOutputDir()
{
    QString path;
    if (BrowseForFolder(QStringLiteral("Please locate the output directory"), path))
        m_txtOutputDir->setText(OutputFolderFor(path));
}

} // namespace vl
