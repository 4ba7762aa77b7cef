/*
 * Turns the stored proxy settings into an HttpProxy, enabled only when the setting is on, the
 * trimmed address is not empty and the port is 1 to 65535.
 */
#include "cdlookup/proxyfromsettings.h"

#include "core/settingsrecords.h"

namespace vl {

HttpProxy ProxyFromSettings(const ProxySettingsRec &settings)
{
    HttpProxy p;
    bool portOk = false;
    const uint port = settings.Port.trimmed().toUInt(&portOk);
    p.address = settings.Address.trimmed();
    p.port = portOk && port <= 65535 ? quint16(port) : 0;
    p.user = settings.User;
    p.password = settings.Password;
    p.enabled = settings.Enabled != 0 && !p.address.isEmpty() && p.port != 0;
    return p;
}

} // namespace vl
