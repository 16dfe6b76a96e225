/*
 * Supplies the steps AccountLiveListOf needs to mirror one account's companies: a query on the
 * owner field, the reading of a document, the sorting of a delivery and the handling of errors. A
 * missing account is recorded as the marker kAuthenticationRequired, which failure() filters out
 * again, so the page sees an empty list and no error. Creating goes through the app API client and
 * deleting through CompanyService; neither touches items_ here.
 */
#include "app/providers/companies_live_list.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/error_texts.h"
#include "app/log/log_categories.h"
#include "app/models/document_fields.h"
#include "app/providers/account_source.h"
#include "app/services/auth/authed_http.h"
#include "app/services/companies/company_service.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace merovin {

CompaniesLiveList::CompaniesLiveList(firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<Company>({"CompaniesLiveList", false}, db, parent), store_(db)
{
}

namespace {

// Being a coroutine, it keeps the client and the name in its own frame until the request ends, and
// a missing client surfaces when the task is awaited instead of out of createCompany itself.
QCoro::Task<> createWith(std::optional<AuthedHttp> api, QString name)
{
    if (!api) {
        throw Error({"companies", "not-signed-in"},
                    UserText{texts::errorNotSignedIn(*ScreenTexts(nullptr)).toStdString()});
    }
    QCoro::Task<QString> creating = CompanyService::createCompany(*api, std::move(name));
    co_await std::move(creating);
}

} // namespace

QCoro::Task<> CompaniesLiveList::createCompany(QString name) const
{
    AccountSource* source = account();
    const std::optional<QString> acting = source != nullptr ? source->effectiveUserId() : std::nullopt;
    // Without an acting user or a client maker the client stays empty, and createWith turns that
    // into the not-signed-in error.
    std::optional<AuthedHttp> api = acting && apiFor_ ? apiFor_(*acting) : std::nullopt;
    return createWith(std::move(api), std::move(name));
}

QCoro::Task<> CompaniesLiveList::deleteCompany(QString companyId, QString accountId) const
{
    return CompanyService::deleteCompany(store_, std::move(companyId), std::move(accountId));
}

std::optional<QString> CompaniesLiveList::failure() const
{
    const std::optional<QString>& shown = error();
    if (!shown || *shown == kAuthenticationRequired) {
        return std::nullopt;
    }
    return shown;
}

// Hands out a copy, so the result stays valid when a later delivery replaces items_; an unknown id
// gives none.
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
    } catch (const DocumentFormatError& error) {
        // One unreadable document leaves the others listed.
        qCDebug(lcCompanies) << "skipped company" << id << error.what();
        return std::nullopt;
    }
}

void CompaniesLiveList::deliverItems(std::vector<Company> items, bool fromCache)
{
    // Creation times 300, 100, 200 come out as 100, 200, 300; companies with equal times keep the
    // order they arrived in.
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
    // With "a" signed in and "b" listed, a refusal empties the list quietly. If either id is
    // unknown, or both are "a", it falls through to the error below.
    if (refused && listed && user && *listed != *user) {
        // Another account's companies this user may not see: none, without an error.
        items_.clear();
        setError(std::nullopt);
        return;
    }
    // Unlike CompanyDocument, a failed list drops what it had, so old companies are not shown
    // beside the error.
    items_.clear();
    setError(friendlyErrorMessage(error), refused);
}

} // namespace merovin
