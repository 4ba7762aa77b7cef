#pragma once

#include "platform/httpclient.h"

namespace vl {

// The proxy of section "Proxy settings" (password from the keyring) for the HTTP requests; start-up
// installs it as the HTTP proxy source.
HttpProxy ProxyFromSettings();

} // namespace vl
