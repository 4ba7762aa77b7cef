#pragma once

#include "maintenance/settingstabs.h"
#include "maintenance/ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vl {

// The Html tab: the colours, fonts, output folder and title of the generated pages.
class SettingsHtmlPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsHtmlPage(QWidget *parent);

    void load() override;
    bool isChanged() const override;
    bool apply() override;
    QString sectionName() const override;

private:
    // What the change test compares: the values and the list positions.
    struct WebBuilderState
    {
        qint32 backColor = 0, textColor = 0;
        QString image, outputDir, title;
        int header = -1, body = -1, font = -1;
        qint32 signature = 0;
        bool operator==(const WebBuilderState &) const = default;
    };
    WebBuilderState webBuilderState() const;
    ReportValues reportValues() const;
    void chooseSwatchColor(QLabel *swatch);
    void chooseBackgroundImage();
    void chooseOutputDir();

    QLabel *m_repBack = nullptr;
    QLabel *m_repText = nullptr;
    QLineEdit *m_txtRepImage = nullptr;
    QComboBox *m_cboHeader = nullptr;
    QComboBox *m_cboText = nullptr;
    QComboBox *m_cboTextType = nullptr;
    QLineEdit *m_txtOutputDir = nullptr;
    QLineEdit *m_txtMainPageTitle = nullptr;
    QCheckBox *m_checkSignature = nullptr;
    QCheckBox *m_checkColor2 = nullptr;
    WebBuilderState m_webRef;
};

} // namespace vl
