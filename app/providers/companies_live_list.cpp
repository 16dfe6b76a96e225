#include "app/providers/companies_live_list.h"

#include "app/log/log_categories.h"
#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

#include <QDebug>
#include <algorithm>

namespace merovin {

CompaniesLiveList::CompaniesLiveList(firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<Company>({"CompaniesLiveList", false}, db, parent)
{
}

std::optional<QString> CompaniesLiveList::failure() const
{
    const std::optional<QString>& shown = error();
    if (!shown || *shown == kAuthenticationRequired) {
        return std::nullopt;
    }
    return shown;
}

std::optional<Company> CompaniesLiveList::companyById(const QString& id) const
{
    const auto it =
        std::find_if(items_.begin(), items_.end(), [&](const Company& company) { return company.id == id; });
    return it == items_.end() ? std::nullopt : std::optional<Company>(*it);
}

QCoro::Task<> CompaniesLiveList::retry()
{
    co_await reload();
}

firestore::Query CompaniesLiveList::query(const QString& accountId)
{
    return db().collection("companies").where("userId", "==", accountId.toStdString());
}

std::optional<Company> CompaniesLiveList::read(const firestore::DocumentSnapshot& document)
{
    const QString id = QString::fromStdString(document.id());
    try {
        return Company::fromFirestore(document.data(), id);
    } catch (const CompanyFormatError& error) {
        // One unreadable document leaves the others listed.
        qCDebug(lcCompanies) << "skipped company" << id << error.what();
        return std::nullopt;
    }
}

void CompaniesLiveList::deliverItems(std::vector<Company> items, bool fromCache)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const Company& a, const Company& b) { return a.createdMs < b.createdMs; });
    AccountLiveListOf<Company>::deliverItems(std::move(items), fromCache);
}

QString CompaniesLiveList::accountUnavailableText(const QString& holderError) const
{
    return holderError.isEmpty() ? kAuthenticationRequired : holderError;
}

QString CompaniesLiveList::setupErrorText(const std::exception& error) const
{
    return friendlyErrorMessage(error);
}

void CompaniesLiveList::takeListenError(const firestore::FirestoreError& error)
{
    const bool refused = failureKind(error) == FailureKind::permissionDenied;
    const std::optional<QString> listed = account() ? account()->effectiveUserId() : std::nullopt;
    const std::optional<QString> user = account() ? account()->signedInUserId() : std::nullopt;
    if (refused && listed && user && *listed != *user) {
        // Another account's companies this user may not see: none, without an error.
        items_.clear();
        setError(std::nullopt);
        return;
    }
    items_.clear();
    setError(friendlyErrorMessage(error), refused);
}

} // namespace merovin
