#include "platform/desktop/ikeyring.h"

namespace vl {

namespace {

class NoKeyring final : public IKeyring
{
public:
    // An empty Result already says Unavailable, so callers can tell this from an entry that is
    // NotFound.
    Result read(const QString &) override { return {}; }
    Status write(const QString &, const QString &) override { return Status::Unavailable; }
    Status remove(const QString &) override { return Status::Unavailable; }
};

NoKeyring g_none;
IKeyring *g_keyring = nullptr;

} // namespace

IKeyring &keyring()
{
    return g_keyring ? *g_keyring : g_none;
}

void setKeyring(IKeyring *k)
{
    g_keyring = k;
}

} // namespace vl
