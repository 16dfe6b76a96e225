#pragma once

#include "app/models/company.h"
#include "app/providers/session_kind.h"
#include "app/services/auth/authed_http.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class FileSaver;

// What the invoices screen uses of the rest of the program.
struct InvoicesScreenServices {
    firestore::Firestore* db = nullptr;
    // Whether someone is signed in, and as whom (only an owner sees invoices).
    std::function<bool()> signedIn;
    std::function<SessionKind()> session;
    // The account whose invoices are listed: the acting account, else the effective one, else the user's.
    std::function<std::optional<QString>()> accountId;
    std::function<QCoro::Task<std::vector<Company>>()> companies;
    // The account's own VAT registration (users businessInfo.isVatRegistered); false when unreadable.
    std::function<QCoro::Task<bool>(QString accountId)> accountVatRegistered;
    // The bytes of a storage object by its path.
    std::function<QCoro::Task<QByteArray>(QString path)> readObject;
    // The app API as the signed-in person acting in the account; none while signed out.
    std::function<std::optional<AuthedHttp>(const QString& accountId)> api;
    std::shared_ptr<FileSaver> saver;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace merovin
