// The layout of the settings dialog's six pages; the tabs' behaviour is in the other frmsettings*.cpp files.
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/globals.h"
#include "platform/twips.h"
#include "winutil/modxpcolors.h"
#include "winutil/olecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

using namespace settingsui;

namespace {

// Read-only stops typing but not setText, so code can still fill the box and its textChanged
// signal still fires.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // The button colour in place of the usual white tells the user that the box cannot be typed
    // in.
    setBoxBackground(box, box->palette().color(QPalette::Button));
    setTextColor(box, DarkBlue);
    return box;
}

// The small browse button beside a field. Its caption says nothing about its purpose, so a tip can
// be given; without one no tooltip is set.
QPushButton *dotsButton(QWidget *parent, const QString &name, const QString &tip = {})
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setFixedWidth(twipsToPx(375));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QLabel *swatch(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    // A plain label does not paint its palette's background unless this is on.
    l->setAutoFillBackground(true);
    l->setFixedSize(twipsToPx(855), twipsToPx(285));
    return l;
}

void setFrameColours(QGroupBox *box)
{
    // The title is placed in the margin, so margin-top leaves it room above the border line.
    box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid %1; margin-top: 8px; padding-top: 6px; }"
                                      "QGroupBox::title { subcontrol-origin: margin; left: 8px; color: %2; }")
                           .arg(colorFromRgbValue(XpColor1).name(), colorFromRgbValue(XpColor2).name()));
}

} // namespace

// Creates the twenty swatches first and then deals them out to two group boxes: 0 to 15 in the
// card grid, 16 to 19 among the other colours. The colours themselves come later, from
// LoadColorsTab.
void frmSettings::buildColorsPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    const QStringList keys = ColorGridKeys();
    // The swatches start as children of the page; adding them to a group's grid layout below makes
    // that group their parent.
    for (int i = 0; i < 20; ++i) {
        m_lblColor[std::size_t(i)] = swatch(page, QStringLiteral("lblColor(%1)").arg(i));
        // QLabel has no clicked signal, so the dialog watches the swatches' events itself.
        m_lblColor[std::size_t(i)]->installEventFilter(this);
    }
    // The index is the group number RestoreDefaultColors expects, not a cell number. It is
    // captured by value because the click comes long after this function has returned.
    const auto defaultButton = [this, page](int index) {
        auto *b = new QPushButton(QStringLiteral("="), page);
        b->setObjectName(QStringLiteral("cmdDefault(%1)").arg(index));
        b->setToolTip(QStringLiteral("Default"));
        b->setFixedSize(twipsToPx(375), twipsToPx(285));
        connect(b, &QPushButton::clicked, this, [this, index] { RestoreDefaultColors(index); });
        return b;
    };

    auto *cards = new QGroupBox(QStringLiteral(" Card colors "), page);
    cards->setObjectName(QStringLiteral("FrameColors(0)"));
    auto *g = new QGridLayout(cards);
    const QStringList columns = {QStringLiteral("Background"), QStringLiteral("Foreground"), QStringLiteral("Headers"),
                                 QStringLiteral("Tabs"), QStringLiteral("Default")};
    // Headings start at column 1, as column 0 holds the row captions.
    for (int c = 0; c < columns.size(); ++c)
        g->addWidget(new QLabel(columns.at(c), cards), 0, c + 1, Qt::AlignCenter);
    const QStringList rows = {QStringLiteral("Composer:"), QStringLiteral("Performer:"), QStringLiteral("Recording:"),
                              QStringLiteral("Custom:")};
    for (int r = 0; r < 4; ++r) {
        g->addWidget(new QLabel(rows.at(r), cards), r + 1, 0);
        // Row times four plus column gives the cell: Recording is row 2 and Headers column 2, so
        // cell 10, which is RecHC in ColorGridKeys.
        for (int c = 0; c < 4; ++c)
            g->addWidget(m_lblColor[std::size_t(r) * 4 + std::size_t(c)], r + 1, c + 1, Qt::AlignCenter);
        g->addWidget(defaultButton(r), r + 1, 5, Qt::AlignCenter);
    }
    setFrameColours(cards);
    v->addWidget(cards);

    auto *others = new QGroupBox(QStringLiteral(" Other colors "), page);
    others->setObjectName(QStringLiteral("FrameColors(1)"));
    auto *og = new QGridLayout(others);
    const QStringList captions = {QStringLiteral("Application background:"), QStringLiteral("Works on recording:"),
                                  QStringLiteral("Work foreground:"), QStringLiteral("Work background:")};
    // The four captions follow keys 16 to 19, and their Default buttons are groups 4 to 7.
    for (int i = 0; i < 4; ++i) {
        // Fills two rows downwards, then moves three columns right for caption, swatch and button.
        // Entry 1 lands at row 1, column 0 and entry 3 at row 1, column 3.
        const int row = i % 2, col = (i / 2) * 3;
        og->addWidget(new QLabel(captions.at(i), others), row, col);
        og->addWidget(m_lblColor[16 + std::size_t(i)], row, col + 1);
        og->addWidget(defaultButton(4 + i), row, col + 2);
    }
    // Spare width goes between the left and right sets of three columns.
    og->setColumnStretch(2, 1);
    setFrameColours(others);
    v->addWidget(others);

    m_checkColor1 = new QCheckBox(QStringLiteral("Html color picker"), page);
    m_checkColor1->setObjectName(QStringLiteral("CheckColor1"));
    // The choice of picker is kept in RuntimeSettings at the click and does not wait for Apply;
    // ColorsChanged does not look at it.
    connect(m_checkColor1, &QCheckBox::clicked, this,
            [this] { RuntimeSettings.HtmlColor1 = m_checkColor1->isChecked() ? 1 : 0; });
    v->addWidget(m_checkColor1);
    v->addStretch(1);
}

// The database file is shown for information in row 0, with the three folders to choose below it.
// LoadFoldersTab fills the boxes.
void frmSettings::buildFoldersPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    auto *dbCaption = new QLabel(QStringLiteral("Database file:"), page);
    // Number 3 although it stands first: 0 to 2 belong to the folder captions made in the loop.
    dbCaption->setObjectName(QStringLiteral("lblFolder(3)"));
    m_txtDbFile = new QLineEdit(page);
    m_txtDbFile->setObjectName(QStringLiteral("txtDbFile"));
    m_txtDbFile->setReadOnly(true);
    // Greyed as well as read-only, and not part of folderValues(), so it plays no role in the
    // comparison for Apply.
    m_txtDbFile->setEnabled(false);
    g->addWidget(dbCaption, 0, 0);
    g->addWidget(m_txtDbFile, 0, 1);
    const QStringList captions = {QStringLiteral("Images:"), QStringLiteral("Documents:"), QStringLiteral("Labels:")};
    // The loop index is the folder number throughout: the box, its button and ChooseDataFolder
    // share it, one grid row lower than the number because of the database line.
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(captions.at(i), page);
        caption->setObjectName(QStringLiteral("lblFolder(%1)").arg(i));
        m_txtFolder[std::size_t(i)] = readOnlyBox(page, QStringLiteral("txtFolder(%1)").arg(i));
        QPushButton *b = dotsButton(page, QStringLiteral("cmdFolder(%1)").arg(i), QStringLiteral("Load folder"));
        g->addWidget(caption, i + 1, 0);
        g->addWidget(m_txtFolder[std::size_t(i)], i + 1, 1);
        g->addWidget(b, i + 1, 2);
        connect(b, &QPushButton::clicked, this, [this, i] { ChooseDataFolder(i); });
        // Fires when ChooseDataFolder sets a new path, as the user cannot type here.
        connect(m_txtFolder[std::size_t(i)], &QLineEdit::textChanged, this, [this] { UpdateApplyButton(); });
    }
    // An empty last row takes the spare height and keeps the fields together at the top.
    g->setRowStretch(4, 1);
}

void frmSettings::buildMaintenancePage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    // The order must match maintenanceValues(): compact, backup, copy.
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
        // Reacts to the user's clicks and not to setChecked. The third check also governs the
        // destination's controls, which mean nothing while no copy is made.
        connect(m_check[std::size_t(i)], &QCheckBox::clicked, this, [this, i] {
            if (i == 2)
                showCopyDestination(m_check[2]->isChecked());
            UpdateApplyButton();
        });
    }
    m_txtLocation = readOnlyBox(page, QStringLiteral("txtLocation"));
    m_cmdLocation = dotsButton(page, QStringLiteral("cmdLocation"));
    // The copy's name is fixed, so a user with several catalogues must learn it before choosing the folder.
    m_lblLocationNote = new QLabel(QStringLiteral("The copy is saved in this folder as \"Velloran.vlb\", replacing "
                                                  "the copy already there: give each catalogue a backup folder of "
                                                  "its own."),
                                   page);
    m_lblLocationNote->setObjectName(QStringLiteral("lblLocationNote"));
    m_lblLocationNote->setWordWrap(true);
    g->addWidget(m_txtLocation, 3, 1);
    g->addWidget(m_cmdLocation, 3, 2);
    g->addWidget(m_lblLocationNote, 4, 1, 1, 2);
    // Hidden until LoadMaintenanceTab knows the stored choice. It must come after the three
    // widgets are created, since the call uses them directly.
    showCopyDestination(false);
    g->setColumnStretch(1, 1);
    g->setRowStretch(5, 1);
    connect(m_cmdLocation, &QPushButton::clicked, this, [this] { chooseDestination(); });
    // chooseDestination only sets the text and relies on this connection to update Apply.
    connect(m_txtLocation, &QLineEdit::textChanged, this, [this] { UpdateApplyButton(); });
}

// Lays out the proxy check above a frame with four fields. Their numbers matter outside this
// function: Apply reads field 1 as the port.
void frmSettings::buildProxyPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    // The layout adds no gaps of its own, so the one between check and frame is set explicitly
    // below.
    v->setSpacing(0);
    m_chkProxy = new QCheckBox(QStringLiteral("Use Proxy"), page);
    m_chkProxy->setObjectName(QStringLiteral("chkProxy"));
    QPalette cp = m_chkProxy->palette();
    cp.setColor(QPalette::WindowText, colorFromRgbValue(XpColor2));
    m_chkProxy->setPalette(cp);
    m_proxyFrame = new QFrame(page);
    m_proxyFrame->setObjectName(QStringLiteral("FrameProxy"));
    // Selecting by object name keeps the border on this frame. A rule for QFrame would also reach
    // the labels inside, as QLabel derives from it.
    m_proxyFrame->setStyleSheet(
        QStringLiteral("#FrameProxy { border: 1px solid %1; }").arg(colorFromRgbValue(XpColor1).name()));
    auto *g = new QGridLayout(m_proxyFrame);
    const QStringList captions = {QStringLiteral("Proxy Server: "), QStringLiteral("Port:"),
                                  QStringLiteral("User name:"), QStringLiteral("Password:")};
    // Field 0 is the server, 1 the port, 2 the user name and 3 the password.
    for (int i = 0; i < 4; ++i) {
        m_lblProxy[std::size_t(i)] = new QLabel(captions.at(i), m_proxyFrame);
        m_lblProxy[std::size_t(i)]->setObjectName(QStringLiteral("LabelProxy(%1)").arg(i));
        m_txtProxy[std::size_t(i)] = new QLineEdit(m_proxyFrame);
        m_txtProxy[std::size_t(i)]->setObjectName(QStringLiteral("txtProxy(%1)").arg(i));
        g->addWidget(m_lblProxy[std::size_t(i)], i, 0);
        g->addWidget(m_txtProxy[std::size_t(i)], i, 1);
        connect(m_txtProxy[std::size_t(i)], &QLineEdit::textChanged, this, [this] { UpdateApplyButton(); });
    }
    m_txtProxy[1]->setMaximumWidth(twipsToPx(1200));
    // Lets the dialog see the port box's events before the box handles them.
    m_txtProxy[1]->installEventFilter(this);
    // Masks the display alone; text() still returns what was typed.
    m_txtProxy[3]->setEchoMode(QLineEdit::Password);
    v->addWidget(m_chkProxy);
    v->addSpacing(twipsToPx(60));
    v->addWidget(m_proxyFrame);
    v->addStretch(1);
    connect(m_chkProxy, &QCheckBox::clicked, this, [this] { chkProxyClick(); });
}

// The fields here notify UpdateApplyButton themselves, while the two dotted buttons open further
// choices: the server through ChooseFreeDbServer and the key names through editKeys.
void frmSettings::buildMiscPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    auto *l20 = new QLabel(QStringLiteral("FreeDB server:"), page);
    l20->setObjectName(QStringLiteral("Label20"));
    m_txtFreeDb = new QLineEdit(page);
    m_txtFreeDb->setObjectName(QStringLiteral("txtFreeDb"));
    m_cmdFreeDb = dotsButton(page, QStringLiteral("cmdFreeDb"), QStringLiteral("Change"));
    auto *l7 = new QLabel(QStringLiteral("Keys language:"), page);
    l7->setObjectName(QStringLiteral("Label7"));
    m_cboKeys = new QComboBox(page);
    m_cboKeys->setObjectName(QStringLiteral("cboKeys"));
    QPushButton *keys = dotsButton(page, QStringLiteral("cmdKeys"), QStringLiteral("Edit keys"));
    m_checkMenu = new QCheckBox(QStringLiteral("Office XP menu  (Unless Windows XP systems)"), page);
    m_checkMenu->setObjectName(QStringLiteral("CheckMenu"));
    m_checkBold = new QCheckBox(QStringLiteral("Make bold the works having description"), page);
    m_checkBold->setObjectName(QStringLiteral("CheckBold"));
    g->addWidget(l20, 0, 0);
    g->addWidget(m_txtFreeDb, 0, 1);
    g->addWidget(m_cmdFreeDb, 0, 2);
    g->addWidget(l7, 1, 0);
    g->addWidget(m_cboKeys, 1, 1);
    g->addWidget(keys, 1, 2);
    g->addWidget(m_checkMenu, 2, 0, 1, 3);
    g->addWidget(m_checkBold, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    connect(m_txtFreeDb, &QLineEdit::textChanged, this, [this] { UpdateApplyButton(); });
    // Unlike clicked on the checks below, this also fires when code changes the selection, for
    // example while the list is filled; UpdateApplyButton ignores it during loading.
    connect(m_cboKeys, &QComboBox::currentIndexChanged, this, [this] { UpdateApplyButton(); });
    connect(m_checkMenu, &QCheckBox::clicked, this, [this] { UpdateApplyButton(); });
    connect(m_checkBold, &QCheckBox::clicked, this, [this] { UpdateApplyButton(); });
    connect(m_cmdFreeDb, &QPushButton::clicked, this, [this] {
        // The button stays off while ChooseFreeDbServer runs, so a second click cannot start it
        // again in the meantime.
        m_cmdFreeDb->setEnabled(false);
        ChooseFreeDbServer();
        m_cmdFreeDb->setEnabled(true);
    });
    connect(keys, &QPushButton::clicked, this, [this] { editKeys(); });
}

// Builds the page from top to bottom with a running row number. Captions stand in column 0, fields
// from column 1 and browse buttons in column 3.
void frmSettings::buildWebBuilderPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Reads row by reference, so it must be called before the row++ that closes the same line.
    const auto caption = [&](const QString &text) { g->addWidget(new QLabel(text, page), row, 0); };
    caption(QStringLiteral("Background color:"));
    m_repBack = swatch(page, QStringLiteral("LabelRepBackColor"));
    QPushButton *backButton = dotsButton(page, QStringLiteral("cmdRepBackColor"));
    g->addWidget(m_repBack, row, 1, Qt::AlignLeft);
    // The last widget of a line moves the counter on. Putting row++ on an earlier one would push
    // the rest of the line down a row.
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
    // The size lists get no entries here. They must have them before LoadWebBuilderTab, which
    // picks the stored size by searching the entries.
    m_cboHeader = new QComboBox(page);
    m_cboHeader->setObjectName(QStringLiteral("cboHeader"));
    // Both size lists share one grid row, so they sit in a layout of their own; addLayout hands it
    // over to the grid.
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
    // Column 2 takes the spare width: text boxes spanning columns 1 and 2 grow, while the swatches
    // in column 1 keep to the left.
    g->setColumnStretch(2, 1);
    // After nine lines, rows 0 to 8, row is 9: the first free one, which takes the spare height.
    g->setRowStretch(row, 1);

    // A swatch has no change signal, so chooseSwatchColor updates Apply itself after a new colour.
    connect(backButton, &QPushButton::clicked, this, [this] { chooseSwatchColor(m_repBack); });
    connect(textButton, &QPushButton::clicked, this, [this] { chooseSwatchColor(m_repText); });
    connect(imageButton, &QPushButton::clicked, this, [this] { chooseBackgroundImage(); });
    connect(outButton, &QPushButton::clicked, this, [this] { chooseOutputDir(); });
    // Covers typed text as well as paths put in by the browse buttons; chooseOutputDir depends on
    // it.
    for (QLineEdit *box : {m_txtRepImage, m_txtOutputDir, m_txtMainPageTitle})
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateApplyButton(); });
    // Adding the first entries to an empty list selects one and fires this too, which
    // UpdateApplyButton passes over while loading.
    for (QComboBox *box : {m_cboHeader, m_cboText, m_cboTextType})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateApplyButton(); });
    connect(m_checkSignature, &QCheckBox::clicked, this, [this] { UpdateApplyButton(); });
    // Kept at once in RuntimeSettings, apart from the colour grid's own picker check, and left out
    // of webBuilderState(), so it never enables Apply.
    connect(m_checkColor2, &QCheckBox::clicked, this,
            [this] { RuntimeSettings.HtmlColor2 = m_checkColor2->isChecked() ? 1 : 0; });
}

} // namespace vl
