#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/storage/object_store.h"

#include <QStringList>

namespace merovin::sandbox {

// The object storage REST API (v0) under /v0/b/{bucket}/o. An object is read by its owner account and
// that account's team, and written only by its owner; unowned objects under "images/" are shared art that
// every signed-in caller reads and nobody writes. A download token in `token=` stands in for the bearer.
class StorageService {
public:
    StorageService(ObjectStore& objects, CallerResolver& callers, const SandboxClock& clock);

    // `segments`: the decoded path segments after "v0".
    HttpResponse handle(const HttpRequest& request, const QStringList& segments);

    static Json metadata(const StoredObject& object);

private:
    HttpResponse upload(const HttpRequest& request, const QString& bucket, const Caller& caller);

    ObjectStore& objects_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
};

} // namespace merovin::sandbox
