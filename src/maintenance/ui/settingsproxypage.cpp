// The Proxy tab: the proxy parameters.
#include "maintenance/ui/settingsproxypage.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/ui/windowhelpers.h"
#include "platform/values/twips.h"
#include "winutil/modxpcolors.h"
#include "winutil/olecolor.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vl {

using namespace settingsui;

// Label and box share an index: 0 server, 1 port, 2 user name, 3 password. load(), proxyValues(),
// refusal() and eventFilter() address the boxes by these numbers, so the captions cannot be
// reordered alone.
SettingsProxyPage::SettingsProxyPage(QWidget *parent) : SettingsPage(parent)
{
    QWidget *page = this;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_chkProxy = new QCheckBox(QStringLiteral("Use Proxy"), page);
    m_chkProxy->setObjectName(QStringLiteral("chkProxy"));
    QPalette cp = m_chkProxy->palette();
    cp.setColor(QPalette::WindowText, colorFromRgbValue(XpColor2));
    m_chkProxy->setPalette(cp);
    m_proxyFrame = new QFrame(page);
    m_proxyFrame->setObjectName(QStringLiteral("FrameProxy"));
    // The selector ties the border to this one frame by its object name. Without it the rule would
    // pass down to the widgets inside, and with another object name no border would appear.
    m_proxyFrame->setStyleSheet(
        QStringLiteral("#FrameProxy { border: 1px solid %1; }").arg(colorFromRgbValue(XpColor1).name()));
    auto *g = new QGridLayout(m_proxyFrame);
    const QStringList captions = {QStringLiteral("Proxy Server: "), QStringLiteral("Port:"),
                                  QStringLiteral("User name:"), QStringLiteral("Password:")};
    for (int i = 0; i < 4; ++i) {
        m_lblProxy[std::size_t(i)] = new QLabel(captions.at(i), m_proxyFrame);
        m_lblProxy[std::size_t(i)]->setObjectName(QStringLiteral("LabelProxy(%1)").arg(i));
        m_txtProxy[std::size_t(i)] = new QLineEdit(m_proxyFrame);
        m_txtProxy[std::size_t(i)]->setObjectName(QStringLiteral("txtProxy(%1)").arg(i));
        g->addWidget(m_lblProxy[std::size_t(i)], i, 0);
        g->addWidget(m_txtProxy[std::size_t(i)], i, 1);
        connect(m_txtProxy[std::size_t(i)], &QLineEdit::textChanged, this, &SettingsPage::edited);
    }
    m_txtProxy[1]->setMaximumWidth(twipsToPx(1200));
    // Lets eventFilter() see the port's key presses before the box handles them.
    m_txtProxy[1]->installEventFilter(this);
    TakesAsNumericKeys(m_txtProxy[1]);
    m_txtProxy[3]->setEchoMode(QLineEdit::Password);
    v->addWidget(m_chkProxy);
    v->addSpacing(twipsToPx(60));
    v->addWidget(m_proxyFrame);
    v->addStretch(1);
    // Fires for the user's clicks, not for setChecked(), so load() calls chkProxyClick() itself.
    connect(m_chkProxy, &QCheckBox::clicked, this, [this] { chkProxyClick(); });
}

// The four texts are taken whether or not the proxy is on, so switching it off and applying keeps
// the server, port and login for later.
ProxyValues SettingsProxyPage::proxyValues() const
{
    return {m_chkProxy->isChecked() ? 1 : 0, m_txtProxy[0]->text(), m_txtProxy[1]->text(), m_txtProxy[2]->text(),
            m_txtProxy[3]->text()};
}

// The reference is taken before chkProxyClick(), because that call emits edited(): a listener that
// then asks isChanged() finds the controls equal to the reference.
void SettingsProxyPage::load()
{
    const ProxyValues v = LoadProxyValues();
    m_chkProxy->setChecked(v.enabled != 0);
    m_txtProxy[0]->setText(v.address);
    m_txtProxy[1]->setText(v.port);
    m_txtProxy[2]->setText(v.user);
    m_txtProxy[3]->setText(v.password);
    m_proxyRef = proxyValues();
    chkProxyClick();
}

bool SettingsProxyPage::isChanged() const
{
    return proxyValues() != m_proxyRef;
}

// Judges the whole port text, which the key filter cannot do: 70000 is all digits but too large,
// and pasted text need not come through key by key. The port is tested even while the proxy is
// off.
QString SettingsProxyPage::refusal() const
{
    // A port the network layer could not use.
    if (ProxyPortValid(m_txtProxy[1]->text()))
        return {};
    return QStringLiteral("The proxy port must be a whole number from 1 to 65535.");
}

// Does not call refusal(), so the caller has to ask that first. After a failed write the reference
// stays and the page still counts as changed.
bool SettingsProxyPage::apply()
{
    const ProxyValues v = proxyValues();
    if (!WriteProxySettings(v))
        return false;
    ReadProxySettings();
    m_proxyRef = v;
    return true;
}

QString SettingsProxyPage::sectionName() const
{
    return QStringLiteral("Proxy settings");
}

// Brings the labels and boxes in line with the check box without clearing any text. Used for the
// user's click and at the end of load(), so edited() is raised in both cases.
void SettingsProxyPage::chkProxyClick()
{
    const bool on = m_chkProxy->isChecked();
    for (int i = 0; i < 4; ++i) {
        m_lblProxy[std::size_t(i)]->setEnabled(on);
        m_txtProxy[std::size_t(i)]->setEnabled(on);
        setBoxBackground(m_txtProxy[std::size_t(i)],
                         on ? colorFromRgbValue(16777215) : palette().color(QPalette::Button));
    }
    emit edited();
}

// Returning true swallows the key press, so the port box does not receive it. Keys without text,
// such as the arrows, pass through; for the others NumericKeyOnly() decides on the first
// character.
bool SettingsProxyPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtProxy[1] && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && NumericKeyOnly(text.at(0).unicode()))
            return true;
    }
    // Other widgets, other events and accepted keys take the normal path.
    return SettingsPage::eventFilter(watched, event);
}

} // namespace vl
