#pragma once

#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AccountSource;
class CloudClients;
class GlobalTemplateProvider;
class MembershipPlansProvider;

// What the membership plans page and its plan sheets use of the rest of the program.
struct MembershipPlansScreenServices {
    MembershipPlansProvider* plans = nullptr;
    GlobalTemplateProvider* selection = nullptr;
    AccountSource* account = nullptr;
    // The document store the companies and payment states are read from.
    firestore::Firestore* db = nullptr;
    // Who is signed in, and where the account's end-of-day choice is read and written.
    std::shared_ptr<CloudClients> clients;
    // The app API client acting in an account (bearer token and the account header); none while signed out.
    std::function<std::optional<AuthedHttp>(const QString& accountId)> apiFor;
    // The end-of-day choice; the real settings service when none.
    std::function<QCoro::Task<bool>()> readEndOfDay;
    std::function<QCoro::Task<>(bool)> writeEndOfDay;
    // Whether the acting login holds a permission; none: every permission (no team session).
    std::function<bool(const QString& permission)> hasMembershipPermission;
};

} // namespace merovin
