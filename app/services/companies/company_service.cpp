/*
 * Reads, creates, deletes and edits company documents. Reads, deletion and edits go straight to
 * the document store through the caller's client, while creation goes through the app API, whose
 * answer supplies the new id. The methods keep no state between calls; the account to read comes
 * from the session or from the arguments. Failures travel as exceptions, many with a text meant
 * for the user, and the one refusal turned into an empty list is that of another account's
 * companies.
 */
#include "app/services/companies/company_service.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/company_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/services/auth/session_account.h"
#include "app/utils/friendly_error.h"
#include "app/utils/http_text.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <algorithm>
#include <stdexcept>

namespace merovin {

namespace {

// Turns a missing client into an Error before it is dereferenced, so callers can pass their
// pointer on unchecked.
firestore::Firestore& store(firestore::Firestore* db)
{
    if (db == nullptr) {
        throw Error({"companies", "no-client"}, "no document store client");
    }
    return *db;
}

// Whether a document of `collection` in the account names the company.
QCoro::Task<bool> namedBy(firestore::Firestore* db, std::string collection, std::string accountId,
                          std::string companyId)
{
    // One hit is enough to answer the question, so the query stops at a single document however
    // many name the company.
    const firestore::Query query =
        store(db).collection(collection).where("userId", "==", accountId).where("companyId", "==", companyId).limit(1);
    QCoro::Task<firestore::QuerySnapshot> reading = query.get();
    const firestore::QuerySnapshot snapshot = co_await std::move(reading);
    co_return !snapshot.docs.empty();
}

} // namespace

QCoro::Task<std::vector<Company>> CompanyService::getCompaniesForUser(QString accountId, firestore::Firestore* db)
{
    firestore::Firestore& client = store(db);
    auto snapshot = co_await client.collection("companies").where("userId", "==", accountId.toStdString()).get();
    std::vector<Company> companies;
    for (const auto& document : snapshot.docs) {
        companies.push_back(Company::fromFirestore(document.data(), QString::fromStdString(document.id())));
    }
    // The query asks for no order, so sorting happens here. Being stable, it leaves companies with
    // the same createdMs, such as several that count as 0, in the order the store returned them.
    std::stable_sort(companies.begin(), companies.end(),
                     [](const Company& a, const Company& b) { return a.createdMs < b.createdMs; });
    co_return companies;
}

QCoro::Task<std::vector<Company>> CompanyService::getCompanies(firestore::Firestore* db,
                                                               std::optional<QString> signedInUser)
{
    const std::optional<QString> user = signedInUser;
    if (!user) {
        throw Error({"companies", "not-signed-in"},
                    UserText{texts::errorNotSignedIn(*ScreenTexts(nullptr)).toStdString()});
    }
    // The published session account wins over the signed-in user, so the two can differ when
    // somebody works in another person's account.
    const QString account = sessionAccountId().value_or(*user);
    try {
        std::vector<Company> companies = co_await getCompaniesForUser(account, db);
        co_return companies;
    } catch (const std::exception& error) {
        // Only a permission refusal on somebody else's account becomes an empty list. The same
        // refusal on the user's own account, or another kind of failure on either, is passed on so
        // that it is not mistaken for having no companies.
        if (account != *user && failureKind(error) == FailureKind::permissionDenied) {
            co_return std::vector<Company>{};
        }
        throw;
    }
}

QCoro::Task<QString> CompanyService::createCompany(AuthedHttp api, QString name)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    QCoro::Task<HttpResponse> posting = api.post(QStringLiteral("/companies"), std::move(body));
    const HttpResponse response = co_await std::move(posting);
    if (response.status != 200 && response.status != 201) {
        throw Error(
            {"companies", "create-failed"},
            UserText{texts::requestFailedWithDetail(*ScreenTexts(nullptr), response.status, bodyExcerpt(response.body))
                         .toStdString()});
    }
    // An unreadable body, a body that is not an object, a missing company object and an empty id
    // all end as an empty string, so the one check below covers them. A 201 with the body {}
    // therefore throws malformed-answer.
    const std::optional<Json> json = response.jsonBody();
    const Json* company = json && json->is_object() ? jsonObject(*json, "company") : nullptr;
    const std::string id = company ? jsonString(*company, "id", "") : std::string();
    if (id.empty()) {
        throw Error({"companies", "malformed-answer"},
                    UserText{texts::companyCreatedWithoutId(*ScreenTexts(nullptr)).toStdString()});
    }
    co_return QString::fromStdString(id);
}

QCoro::Task<> CompanyService::deleteCompany(firestore::Firestore* db, QString companyId, QString accountId)
{
    const std::string account = accountId.toStdString();
    const std::string company = companyId.toStdString();
    // Both checks finish before the delete starts, and the first collection with a match ends the
    // call, leaving the company untouched. A failed read also throws out of here, so the company
    // is not deleted on an unanswered check.
    for (const char* collection : {"invoices", "locations"}) {
        QCoro::Task<bool> checking = namedBy(db, collection, account, company);
        const bool named = co_await std::move(checking);
        if (named) {
            throw CompanyInUseError(UserText{texts::companyStillInUse(*ScreenTexts(nullptr)).toStdString()});
        }
    }
    firestore::DocumentReference document = store(db).collection("companies").doc(company);
    QCoro::Task<> removing = document.remove();
    co_await std::move(removing);
}

QCoro::Task<> CompanyService::updateBusinessInfo(firestore::Firestore* db, QString companyId,
                                                 firestore::Map businessInfo, qint64 nowMs)
{
    firestore::Map fields;
    // Builds dotted field paths, which a Firestore update merges one by one. For {name: A,
    // address: {city: B}} it writes businessInfo.name, businessInfo.address.city and updated, and
    // a street already stored under the address stays. Passing the address map as one value would
    // replace the whole stored address.
    for (const auto& [key, value] : businessInfo) {
        // An address that is not a map falls through and is written whole as businessInfo.address.
        // An empty address map adds no field, so the stored address is left as it is.
        if (key == "address" && value.isMap()) {
            for (const auto& [part, text] : value.asMap()) {
                fields.set("businessInfo.address." + part, text);
            }
            continue;
        }
        fields.set("businessInfo." + key, value);
    }
    fields.set("updated", firestore::Value(static_cast<int64_t>(nowMs)));
    firestore::DocumentReference document = store(db).collection("companies").doc(companyId.toStdString());
    QCoro::Task<> writing = document.update(std::move(fields));
    co_await std::move(writing);
}

} // namespace merovin
