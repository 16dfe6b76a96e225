/*
 * Loads a template's active plans from the document store and creates new ones through a POST
 * function supplied by the caller. Loading turns each failure into one "load-failed" error with a
 * localized text. Creating counts as done only when createdPlanId finds an id in the answer.
 */
#include "app/services/memberships/membership_plans_service.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/log/log_categories.h"
#include "app/models/template_serialization.h"
#include "app/utils/friendly_error.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace merovin {

using firestore::Value;

namespace {

Json planBody(const firestore::Map& map)
{
    // Plan documents hold nothing JSON cannot carry.
    return templateRecordToJson(map);
}

// A missing or non-integer value counts as 0, which puts such a plan ahead of those with a
// positive time.
qint64 storedCreated(const firestore::DocumentSnapshot& document)
{
    const Value* created = document.get("created");
    return created && created->isInteger() ? created->asInteger() : 0;
}

} // namespace

// Status 201 with {"plan": {"id": "p7"}} gives "p7". Another status, a body that is not an object,
// or a missing or empty id gives none.
std::optional<QString> createdPlanId(const HttpResponse& response)
{
    if (response.status != 200 && response.status != 201) {
        return std::nullopt;
    }
    const auto json = response.jsonBody();
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const Json* plan = jsonObject(*json, "plan");
    const auto id = plan ? jsonString(*plan, "id") : std::nullopt;
    return id && !id->empty() ? std::optional<QString>(QString::fromStdString(*id)) : std::nullopt;
}

QCoro::Task<std::vector<MembershipPlan>> MembershipPlansService::getMembershipPlans(QString templateId,
                                                                                    firestore::Firestore* db,
                                                                                    std::optional<QString> accountId)
{
    // Declared outside the try block because the catch handler needs it as well.
    const ScreenTexts texts(nullptr);
    try {
        const std::optional<QString> account = accountId;
        // Thrown inside the try, so the handler below wraps this too: callers see "load-failed",
        // with this error kept as the nested cause.
        if (!account) {
            throw Error({"membership_plans", "not-signed-in"}, UserText{texts::errorNotSignedIn(*texts).toStdString()});
        }
        qCDebug(lcMemberships).noquote() << "MembershipPlansService: Fetching membership plans for account:" << *account
                                         << ", template:" << templateId;
        if (db == nullptr) {
            throw Error({"membership_plans", "no-client"}, "no document store client");
        }
        firestore::Firestore& client = *db;
        auto snapshot = co_await client.collection("membership_plans")
                            .where("userId", "==", account->toStdString())
                            .where("isActive", "==", true)
                            .where("templateId", "==", templateId.toStdString())
                            .get();
        std::vector<firestore::DocumentSnapshot> documents = std::move(snapshot.docs);
        // The query asks for no order, so the plans are sorted here, oldest first: 300, none, 100
        // becomes none, 100, 300. The stable sort leaves equal times in the order the store
        // returned them.
        std::stable_sort(documents.begin(), documents.end(),
                         [](const auto& a, const auto& b) { return storedCreated(a) < storedCreated(b); });
        std::vector<MembershipPlan> plans;
        for (const auto& document : documents) {
            // An exception from one document fails the whole load; no partial list is returned.
            plans.push_back(MembershipPlan::fromFirestore(document.data(), QString::fromStdString(document.id())));
        }
        co_return plans;
    } catch (const std::exception& error) {
        // The log gets the raw text, while the user's message carries the version from
        // friendlyErrorMessage.
        qCDebug(lcMemberships) << "MembershipPlansService: Error fetching membership plans:" << error.what();
        throw Error({"membership_plans", "load-failed"},
                    UserText{texts::failedToLoadMembershipPlans(*texts, friendlyErrorMessage(error)).toStdString()},
                    std::current_exception());
    }
}

QCoro::Task<QString> MembershipPlansService::createMembershipPlan(MembershipPlan plan, JsonPost post,
                                                                  QString templateId)
{
    firestore::Map body = plan.toFirestore();
    // Set after toFirestore, so the argument wins over any templateId the plan wrote itself.
    body.set("templateId", templateId.toStdString());
    const HttpResponse response = co_await post(QStringLiteral("/membership/plans"), planBody(body));
    // A 200 answer without a usable id therefore ends in the error below as well, with its status
    // and body in the text.
    if (const auto id = createdPlanId(response)) {
        co_return *id;
    }
    const ScreenTexts texts(nullptr);
    throw Error(
        {"membership_plans", "create-failed"},
        UserText{
            texts::requestFailedWithDetail(*texts, response.status, QString::fromUtf8(response.body)).toStdString()});
}

} // namespace merovin
