#pragma once

#include "app/models/company.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <utility>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// A company that invoices or locations still name: it was not deleted.
class CompanyInUseError : public Error {
public:
    explicit CompanyInUseError(UserText shown) : Error({"companies", "in-use"}, std::move(shown)) {}
};

// The account's companies: one-off reads, creation through the app API, deletion and the business data.
class CompanyService {
public:
    // The companies of the session's account (`signedInUser`'s own while none is published), oldest created
    // first. Fails with the not-signed-in text without a signed-in user; a refusal to read another account's
    // companies gives none.
    static QCoro::Task<std::vector<Company>> getCompanies(firestore::Firestore* db,
                                                          std::optional<QString> signedInUser);
    // The companies of `accountId`, oldest created first (a missing created counts as 0).
    static QCoro::Task<std::vector<Company>> getCompaniesForUser(QString accountId, firestore::Firestore* db);
    // POST /companies {name}; the new company's id. Fails with the created-without-id text on a 200/201
    // without company.id, else with the request-failed text (the body cut to 200 characters).
    static QCoro::Task<QString> createCompany(AuthedHttp api, QString name);
    // Deletes the company of `accountId`; fails with CompanyInUseError while an invoice or a location of the
    // account names it.
    static QCoro::Task<> deleteCompany(firestore::Firestore* db, QString companyId, QString accountId);
    // Writes each key of `businessInfo` (address keys one by one) as its own field path and `updated`, so
    // keys others wrote stay.
    static QCoro::Task<> updateBusinessInfo(firestore::Firestore* db, QString companyId, firestore::Map businessInfo,
                                            qint64 nowMs);
};

} // namespace merovin
