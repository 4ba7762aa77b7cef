#pragma once

#include "core/ui/placeddialog.h"

#include <QList>

class QPushButton;
class QTabBar;

namespace vl {

class HeaderBand;
class SettingsColorsPage;
class SettingsMiscPage;
class SettingsHtmlPage;
class SettingsPage;

// " Settings": six tabs over the sections of vrc.cfg, a page each. Apply writes the pages that differ from
// their last applied (or opening) values and reads them back into the settings records; colours show at once
// in the open windows and come back from the file on Close.
class frmSettings : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmSettings(QWidget *owner = nullptr);

    qint16 TabToShow = 0; // 1-based tab shown first; 0 the first

    void ShowTab(int n);
    int shownTab() const { return m_shownTab; }

    SettingsColorsPage *colorsPage() const { return m_colors; }
    SettingsMiscPage *miscPage() const { return m_misc; }
    SettingsHtmlPage *htmlPage() const { return m_html; }

    void done(int result) override;

protected:
    void onLoad() override;

private:
    void UpdateApplyButton();
    // False when something could not be written (it was named in a message) or a value was refused.
    bool Apply();

    bool m_isLoading = true;
    bool m_closingByButton = false;
    int m_shownTab = 0;

    HeaderBand *m_band = nullptr;
    QTabBar *m_ts = nullptr;
    QList<SettingsPage *> m_pages; // in the tabs' order
    QList<SettingsPage *> m_applyOrder;
    SettingsColorsPage *m_colors = nullptr;
    SettingsMiscPage *m_misc = nullptr;
    SettingsHtmlPage *m_html = nullptr;
    QPushButton *m_cmdApply = nullptr;
};

// A fresh settings dialog, modal over the owner, opened on tab tabToShow (0 the first).
void openSettings(QWidget *owner, qint32 tabToShow);

} // namespace vl
