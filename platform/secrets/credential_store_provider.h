#pragma once

#include "platform/secrets/credential_store.h"

#include <QCoroTask>
#include <memory>

namespace merovin {

// The process-wide credential store: the system keychain when it answers within a short time, else the
// owner-only file in the application's config folder. Chosen once per run; a test installs its own.
class CredentialStoreProvider {
public:
    static QCoro::Task<std::shared_ptr<CredentialStore>> open();
    // Starts asking the keychain, which the first open() then waits for instead of asking itself.
    static void prepare();
    // Installs `store` (none: chosen again by the next open()).
    static void setInstance(std::shared_ptr<CredentialStore> store);

    // The keychain service name and the fallback file.
    static QString serviceName();
    static QString fallbackFilePath();

    // How long the keychain gets to answer the first probe.
    static constexpr qint64 kProbeTimeoutMs = 1'500;
};

} // namespace merovin
