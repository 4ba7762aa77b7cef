#include "cdlookup/proxyfromsettings.h"

#include "core/globals.h"

namespace vl {

HttpProxy ProxyFromSettings()
{
    HttpProxy p;
    bool portOk = false;
    const uint port = ProxySettings.Port.trimmed().toUInt(&portOk);
    p.address = ProxySettings.Address.trimmed();
    p.port = portOk && port <= 65535 ? quint16(port) : 0;
    p.user = ProxySettings.User;
    p.password = ProxySettings.Password;
    p.enabled = ProxySettings.Enabled != 0 && !p.address.isEmpty() && p.port != 0;
    return p;
}

} // namespace vl
