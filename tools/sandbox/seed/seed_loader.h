#pragma once

#include "platform/async/local_zone.h"
#include "platform/json/json_fwd.h"

#include <QString>

namespace merovin::sandbox {

class AccountStore;
class AuthService;
class DocumentService;
class ObjectStore;
class SandboxClock;

struct SeedTargets {
    AuthService& auth;
    AccountStore& accounts;
    DocumentService& documents;
    ObjectStore& objects;
    const SandboxClock& clock;
    std::string projectId;
    // The local days of the seed's relative dates.
    LocalZone zone = LocalZone::system();
};

// Loads a seed (format: tools/sandbox/README.md): accounts, documents, objects. All documents go in one
// commit; relative dates resolve against one reading of `clock`. Throws std::exception with a message on a
// malformed seed (a bad document names its path and field).
void loadSeed(const Json& seed, SeedTargets targets);
Json readSeedFile(const QString& path);

} // namespace merovin::sandbox
