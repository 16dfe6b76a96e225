#pragma once

#include "platform/json/json.h"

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
};

// Loads a seed (format: tools/sandbox/README.md): accounts, documents, objects. All documents go in one
// commit. Throws std::exception with a message on a malformed seed.
void loadSeed(const Json& seed, SeedTargets targets);
Json readSeedFile(const QString& path);

} // namespace merovin::sandbox
