#pragma once

#include "platform/net/httpclient.h"

namespace vl {

struct ProxySettingsRec;

// The proxy of section "Proxy settings" (password from the keyring) for the HTTP requests; start-up
// installs, as the HTTP proxy source, a call of it on the program's settings.
HttpProxy ProxyFromSettings(const ProxySettingsRec &settings);

} // namespace vl
