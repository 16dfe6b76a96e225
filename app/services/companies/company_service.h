#pragma once

#include "app/models/company.h"

#include <QCoroTask>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// One-off reads of the account's companies.
class CompanyService {
public:
    // The companies of the session's account (the signed-in user's own while none is published), oldest
    // created first. Fails with the not-signed-in text while signed out; a refusal to read another account's
    // companies gives none.
    static QCoro::Task<std::vector<Company>> getCompanies(firestore::Firestore* db);
    // The companies of `accountId`, oldest created first (a missing created counts as 0).
    static QCoro::Task<std::vector<Company>> getCompaniesForUser(QString accountId, firestore::Firestore* db);
};

} // namespace merovin
