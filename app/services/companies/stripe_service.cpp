/*
 * Links a company to its Stripe accounts and manages the prices of its plans. Connection state is
 * read from the stripeConnect map in the document store, and the active mode is written there
 * directly; connecting, disconnecting and price changes are POST requests to the app API. Creating
 * a price first reads the connection state and sends its request only if the mode takes payments.
 * A missing client throws inside each method, and the method's own error handling decides whether
 * the caller sees an exception, false or an empty result.
 */
#include "app/services/companies/stripe_service.h"

#include "app/log/log_categories.h"
#include "app/models/company.h"
#include "app/models/price_cents.h"
#include "app/utils/exception_text.h"
#include "app/utils/http_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

namespace {

const char* intervalOf(DurationUnit unit)
{
    switch (unit) {
    case DurationUnit::day:
        return "day";
    case DurationUnit::week:
        return "week";
    case DurationUnit::month:
        return "month";
    case DurationUnit::year:
        return "year";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new unit is not handled.
    return "month";
}

} // namespace

// Builds the body without sending it, and createStripePrice posts it unchanged. Interval and count
// mean something only for recurring plans: a recurring plan of 3 months sends "month" and 3, while
// a one-time plan sends null for both.
Json stripePriceBody(const QString& userId, const QString& companyId, const QString& mode, const MembershipPlan& plan)
{
    std::optional<QString> english;
    if (plan.localizedNames) {
        if (const auto it = plan.localizedNames->find(QStringLiteral("en")); it != plan.localizedNames->end()) {
            english = it->second;
        }
    }
    QString name = plan.name;
    // The English name is appended only when it adds something. "Monatlich" with English "Monthly"
    // becomes "Monatlich / Monthly", while "Basic" with "basic" stays "Basic" because the
    // comparison ignores case.
    if (english && !english->isEmpty() && english->toLower() != plan.name.toLower()) {
        name = plan.name + QStringLiteral(" / ") + *english;
    }
    const bool recurring = plan.stripeBillingType == StripeBillingType::recurring;
    Json body = Json::object();
    body["userId"] = userId.toStdString();
    body["companyId"] = companyId.toStdString();
    body["mode"] = mode.toStdString();
    body["name"] = name.toStdString();
    // Sent even when the combined name left it out; null means the plan has no English entry,
    // which differs from an entry that is an empty string.
    body["nameEn"] = english ? Json(english->toStdString()) : Json(nullptr);
    body["description"] = plan.description.toStdString();
    body["amount"] = centsOfPrice(plan.price);
    body["currency"] = "eur";
    body["type"] = recurring ? "recurring" : "one_time";
    body["interval"] = recurring ? Json(intervalOf(plan.durationUnit)) : Json(nullptr);
    body["intervalCount"] = recurring ? Json(plan.duration) : Json(nullptr);
    return body;
}

bool isOpenableConnectUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    const QString host = url.host();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

QCoro::Task<std::optional<firestore::Map>> StripeService::getStripeConnectInfo(QString userId,
                                                                               std::optional<QString> companyId) const
{
    try {
        if (db_ == nullptr) {
            throw Error({"stripe", "no-client"}, "no document store client");
        }
        // A company id, when given, decides the document alone; userId is used only without one.
        const std::string path = companyId ? "companies/" + companyId->toStdString() : "users/" + userId.toStdString();
        firestore::DocumentReference document = db_->doc(path);
        const firestore::DocumentSnapshot snapshot = co_await document.get();
        const firestore::Value* connect = snapshot.get("stripeConnect");
        if (!connect || !connect->isMap()) {
            co_return std::nullopt;
        }
        const firestore::Map& map = connect->asMap();
        // A map can exist with no account in it, for example when only livemode was written. Such
        // a map counts as not connected, so callers that get a map know that at least one mode has
        // an account.
        if (!connectedAccountOf(&map, kStripeTestMode) && !connectedAccountOf(&map, kStripeLiveMode)) {
            co_return std::nullopt;
        }
        // The result holds its own copy of the map, since the snapshot it was read from ends with
        // this coroutine.
        co_return map;
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error getting Stripe Connect info:"
                                       << exceptionText(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<QUrl> StripeService::getConnectUrl(QString mode, QString companyId) const
{
    if (!api_) {
        throw Error({"stripe", "no-client"}, "no app API client");
    }
    Json body = Json::object();
    body["mode"] = mode.toStdString();
    body["companyId"] = companyId.toStdString();
    QCoro::Task<HttpResponse> posting = api_->post(QStringLiteral("/stripe/connect"), std::move(body));
    const HttpResponse response = co_await std::move(posting);
    const std::optional<Json> json = response.jsonBody();
    // An unreadable or non-object body becomes an empty object, so the url and error lookups below
    // need no further checks.
    const Json answer = json && json->is_object() ? *json : Json::object();
    const std::string url = jsonString(answer, "url", "");
    // Success needs both the status and an address. A 200 without a url falls through to the error
    // below and, if the answer has no error text either, is reported as "HTTP 200".
    if (response.status == 200 && !url.empty()) {
        const QUrl address(QString::fromStdString(url));
        if (!isOpenableConnectUrl(address)) {
            throw Error({"stripe", "insecure-address"}, "The back end named an address that is not secure");
        }
        co_return address;
    }
    const std::optional<std::string> error = jsonString(answer, "error");
    // The text is cut as a QString, so the limit counts characters rather than bytes and does not
    // split a UTF-8 sequence.
    throw Error({"stripe", "refused"}, error ? QString::fromStdString(*error).left(kBodyExcerptLimit).toStdString()
                                             : "HTTP " + std::to_string(response.status));
}

QCoro::Task<bool> StripeService::disconnect(QString mode, QString companyId) const
{
    try {
        if (!api_) {
            throw Error({"stripe", "no-client"}, "no app API client");
        }
        Json body = Json::object();
        body["mode"] = mode.toStdString();
        body["companyId"] = companyId.toStdString();
        QCoro::Task<HttpResponse> posting = api_->post(QStringLiteral("/stripe/disconnect"), std::move(body));
        const HttpResponse response = co_await std::move(posting);
        if (response.status != 200) {
            qCDebug(lcCompanies).noquote()
                << "Disconnect failed with status" << response.status << ":" << bodyExcerpt(response.body);
        }
        co_return response.status == 200;
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error disconnecting Stripe:" << exceptionText(std::current_exception());
        co_return false;
    }
}

QCoro::Task<bool> StripeService::setActiveMode(QString mode, QString companyId) const
{
    try {
        if (db_ == nullptr) {
            throw Error({"stripe", "no-client"}, "no document store client");
        }
        // The id becomes part of a document path, where a slash would add segments: "a/b" would
        // give companies/a/b, which no longer names a document directly in companies. The error is
        // caught below, so the caller just gets false.
        if (companyId.isEmpty() || companyId.contains(QLatin1Char('/'))) {
            throw Error({"stripe", "bad-company-id"}, "not a company id");
        }
        firestore::DocumentReference document = db_->doc("companies/" + companyId.toStdString());
        firestore::Map fields;
        // The dotted path changes this one field and keeps the connected accounts stored beside
        // it. Only kStripeLiveMode writes true; any other mode string writes false.
        fields.set("stripeConnect.livemode", firestore::Value(mode == kStripeLiveMode));
        QCoro::Task<> writing = document.update(std::move(fields));
        co_await std::move(writing);
        co_return true;
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error setting active mode:" << exceptionText(std::current_exception());
        co_return false;
    }
}

QCoro::Task<bool> StripeService::isModeConnected(QString userId, QString mode, std::optional<QString> companyId) const
{
    try {
        if (db_ == nullptr) {
            throw Error({"stripe", "no-client"}, "no document store client");
        }
        const std::string path = companyId ? "companies/" + companyId->toStdString() : "users/" + userId.toStdString();
        firestore::DocumentReference document = db_->doc(path);
        const firestore::DocumentSnapshot snapshot = co_await document.get();
        const firestore::Value* connect = snapshot.get("stripeConnect");
        // Stricter than the test in getStripeConnectInfo: modeTakesPayments decides for the one
        // mode asked about, so a company can have connect info and still get false here.
        co_return connect && connect->isMap() && modeTakesPayments(&connect->asMap(), mode);
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error checking mode connection:" << exceptionText(std::current_exception());
        co_return false;
    }
}

QCoro::Task<std::optional<StripePriceAnswer>>
StripeService::createStripePrice(QString companyId, QString mode, MembershipPlan plan, QString userId) const
{
    try {
        const std::optional<QString> company = companyId;
        QCoro::Task<bool> checking = isModeConnected(userId, mode, company);
        const bool connected = co_await std::move(checking);
        // isModeConnected also answers false when its read fails, so a store that cannot be
        // reached gives this same not-configured error, and no price request is sent.
        if (!connected) {
            throw Error({"stripe", "not-configured"},
                        ("Stripe Connect not configured for " + mode + " mode. Please connect your Stripe account.")
                            .toStdString());
        }
        if (!api_) {
            throw Error({"stripe", "no-client"}, "no app API client");
        }
        Json body = stripePriceBody(userId, companyId, mode, plan);
        QCoro::Task<HttpResponse> posting = api_->post(QStringLiteral("/stripe/prices/create"), std::move(body));
        const HttpResponse response = co_await std::move(posting);
        // A refusal by the server returns an empty result, whereas a missing connection, a failed
        // request or an answer without priceId throws. Callers have to handle both outcomes.
        if (response.status != 200) {
            qCDebug(lcCompanies).noquote() << "Failed to create Stripe Price:" << bodyExcerpt(response.body);
            co_return std::nullopt;
        }
        const std::optional<Json> json = response.jsonBody();
        const auto priceId = json && json->is_object() ? jsonString(*json, "priceId") : std::nullopt;
        if (!priceId) {
            throw Error({"stripe", "malformed-answer"}, "The price answer has no priceId");
        }
        StripePriceAnswer answer;
        answer.priceId = QString::fromStdString(*priceId);
        // A priceId was found, so json is known to hold an object here. The two other values are
        // optional: the account falls back to empty and the mode to the one requested.
        answer.connectedAccountId = QString::fromStdString(jsonString(*json, "connectedAccountId", ""));
        answer.mode = QString::fromStdString(jsonString(*json, "mode", mode.toStdString()));
        co_return answer;
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error creating Stripe Price:" << exceptionText(std::current_exception());
        // Logged here and then passed on unchanged, so the caller can still tell the error codes
        // apart.
        throw;
    }
}

QCoro::Task<bool> StripeService::archiveStripePrice(QString companyId, QString mode, QString priceId,
                                                    QString userId) const
{
    try {
        if (!api_) {
            throw Error({"stripe", "no-client"}, "no app API client");
        }
        Json body = Json::object();
        body["userId"] = userId.toStdString();
        body["companyId"] = companyId.toStdString();
        body["priceId"] = priceId.toStdString();
        body["mode"] = mode.toStdString();
        QCoro::Task<HttpResponse> posting = api_->post(QStringLiteral("/stripe/prices/archive"), std::move(body));
        const HttpResponse response = co_await std::move(posting);
        // Any other status is reported as false without a log line; only exceptions are logged
        // here.
        co_return response.status == 200;
    } catch (const std::exception&) {
        qCDebug(lcCompanies).noquote() << "Error archiving Stripe Price:" << exceptionText(std::current_exception());
        co_return false;
    }
}

} // namespace merovin
