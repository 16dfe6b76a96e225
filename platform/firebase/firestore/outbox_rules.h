#pragma once

#include "platform/firebase/firestore/firestore_error.h"

#include <QLoggingCategory>
#include <string>

// The outbox's own log area ("merovin.outbox"): refused and adopted writes are reported there.
Q_DECLARE_LOGGING_CATEGORY(lcOutbox)

namespace merovin::firestore {

// Whether the server's answer to a queued write is final for the user who sent it (the write is refused
// as it stands: permission, argument, precondition, missing or existing document). Every other failure
// (offline, unauthenticated, busy, internal) keeps the write waiting.
bool isFinalRefusal(const FirestoreError& error);

// The uid an ID token was issued for (its user_id claim, else sub), read without checking the signature;
// empty when the token says none.
std::string tokenUserId(const std::string& token);

} // namespace merovin::firestore
