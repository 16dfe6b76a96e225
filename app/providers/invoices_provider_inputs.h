#pragma once

#include "app/models/company.h"
#include "app/providers/session_kind.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AuthedHttp;

// What the invoices holder reads and writes through, as the page builder hands it.
struct InvoicesProviderInputs {
    firestore::Firestore* db = nullptr;
    // Whether someone is signed in, and as whom (only an owner sees invoices).
    std::function<bool()> signedIn;
    std::function<SessionKind()> session;
    // The account whose invoices are listed: the acting account, else the effective one, else the user's.
    std::function<std::optional<QString>()> accountId;
    std::function<QCoro::Task<std::vector<Company>>()> companies;
    // The account's own VAT registration; false when unreadable. Without it the users document is read.
    std::function<QCoro::Task<bool>(QString accountId)> accountVatRegistered;
    // The bytes of a storage object by its path.
    std::function<QCoro::Task<QByteArray>(QString path)> readObject;
    // The app API as the signed-in person acting in the account; none while signed out.
    std::function<std::optional<AuthedHttp>(const QString& accountId)> api;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace merovin
