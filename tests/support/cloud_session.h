#pragma once

#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <string>

namespace merovin::test {

// A signed-in user of the sandbox with a document client of its own.
struct CloudUser {
    std::unique_ptr<auth::FirebaseAuth> auth;
    std::unique_ptr<firestore::Firestore> db;
    std::string uid;
};

inline firestore::IdTokenProvider tokensOf(auth::FirebaseAuth* auth)
{
    return auth->idTokenProvider();
}

// listenAddress: the Listen call's address; empty: listeners poll.
inline std::unique_ptr<firestore::Firestore> makeFirestore(const QString& baseUrl, auth::FirebaseAuth* auth,
                                                           const QString& cacheFolder = {}, qint64 pollMs = 100000,
                                                           const QString& listenAddress = {})
{
    firestore::FirestoreSettings settings;
    settings.listenAddress = listenAddress;
    settings.baseUrl = baseUrl;
    settings.cacheFolder = cacheFolder;
    settings.pollIntervalMs = pollMs;
    settings.outboxRetryMs = 100000;
    settings.requestTimeoutMs = 3000;
    return std::make_unique<firestore::Firestore>(settings, tokensOf(auth));
}

} // namespace merovin::test
