#include "app/services/companies/company_service.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/auth/session_account.h"
#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <algorithm>
#include <stdexcept>

namespace merovin {

QCoro::Task<std::vector<Company>> CompanyService::getCompaniesForUser(QString accountId, firestore::Firestore* db)
{
    if (db == nullptr) {
        throw std::logic_error("no document store client");
    }
    firestore::Firestore& client = *db;
    auto snapshot = co_await client.collection("companies").where("userId", "==", accountId.toStdString()).get();
    std::vector<Company> companies;
    for (const auto& document : snapshot.docs) {
        companies.push_back(Company::fromFirestore(document.data(), QString::fromStdString(document.id())));
    }
    std::stable_sort(companies.begin(), companies.end(),
                     [](const Company& a, const Company& b) { return a.createdMs < b.createdMs; });
    co_return companies;
}

QCoro::Task<std::vector<Company>> CompanyService::getCompanies(firestore::Firestore* db)
{
    const std::optional<QString> user = signedInUserId();
    if (!user) {
        throw std::runtime_error(lookupAppLocalizations(AppL10n::locale())->errorNotSignedIn().toStdString());
    }
    const QString account = sessionAccountId().value_or(*user);
    try {
        std::vector<Company> companies = co_await getCompaniesForUser(account, db);
        co_return companies;
    } catch (const std::exception& error) {
        if (account != *user && failureKind(error) == FailureKind::permissionDenied) {
            co_return std::vector<Company>{};
        }
        throw;
    }
}

} // namespace merovin
