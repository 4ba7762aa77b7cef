#pragma once

#include "maintenance/settingstabs.h"
#include "maintenance/ui/settingspage.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace vl {

// The Proxy tab: the proxy the program's requests go through; its password lives in the keyring.
class SettingsProxyPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsProxyPage(QWidget *parent);

    void load() override;
    bool isChanged() const override;
    QString refusal() const override;
    bool apply() override;
    QString sectionName() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProxyValues proxyValues() const;
    void chkProxyClick();

    QCheckBox *m_chkProxy = nullptr;
    QFrame *m_proxyFrame = nullptr;
    std::array<QLabel *, 4> m_lblProxy{};
    std::array<QLineEdit *, 4> m_txtProxy{};
    ProxyValues m_proxyRef;
};

} // namespace vl
