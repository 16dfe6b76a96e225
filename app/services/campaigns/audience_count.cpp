/*
 * Counts passes with a Firestore count query narrowed by a campaign's audience clauses.
 * audienceCountFilters turns the JSON clauses into field, operator and value triples without
 * touching the store, and getAudienceCount adds them to three fixed conditions. All conditions
 * must hold together, so each further clause can only lower the count.
 */
#include "app/services/campaigns/audience_count.h"

#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"

namespace merovin {

namespace {

// A missing or unknown operator falls back to equality.
std::string pointsOperator(const std::optional<std::string>& op)
{
    static const std::map<std::string, std::string> operators{
        {"gte", ">="}, {"lte", "<="}, {"gt", ">"}, {"lt", "<"}, {"neq", "!="}};
    const auto found = op ? operators.find(*op) : operators.end();
    return found == operators.end() ? "==" : found->second;
}

// Integers are tested before numbers in general, because is_number holds for them too: 5 is sent
// as an integer, 5.5 as a double. Null, arrays and objects all become a null value.
firestore::Value valueOf(const Json& value)
{
    if (value.is_string()) {
        return firestore::Value(value.get<std::string>());
    }
    if (value.is_number_integer()) {
        return firestore::Value(value.get<int64_t>());
    }
    if (value.is_number()) {
        return firestore::Value(value.get<double>());
    }
    if (value.is_boolean()) {
        return firestore::Value(value.get<bool>());
    }
    return firestore::Value(nullptr);
}

// A missing member becomes JSON null, so its clause still adds a filter, one that compares with
// null.
Json memberOr(const Json& clause, const char* key)
{
    const auto found = clause.find(key);
    return found == clause.end() ? Json(nullptr) : *found;
}

} // namespace

std::vector<AudienceCountFilter> audienceCountFilters(const AudienceClauses& clauses)
{
    std::vector<AudienceCountFilter> filters;
    for (const AudienceClause& clause : clauses) {
        if (!clause.is_object()) {
            continue;
        }
        const std::optional<std::string> type = jsonString(clause, "type");
        // An absent type equals none of these names, so such a clause adds nothing.
        if (type == "wallet") {
            filters.push_back({"walletType", "==", memberOr(clause, "walletType")});
        } else if (type == "plan") {
            filters.push_back({"membershipPlanId", "==", memberOr(clause, "membershipPlanId")});
        } else if (type == "points") {
            // A points clause with op gte and value 100 becomes pointsBalance >= 100.
            filters.push_back({"pointsBalance", pointsOperator(jsonString(clause, "op")), memberOr(clause, "value")});
        }
    }
    return filters;
}

QCoro::Task<qint64> getAudienceCount(firestore::Firestore* db, QString accountId, AudienceClauses clauses,
                                     QString templateId)
{
    firestore::Query query = db->collection("passes")
                                 .where("templateId", "==", templateId.toStdString())
                                 .where("userId", "==", accountId.toStdString())
                                 .where("isValid", "==", true);
    for (const AudienceCountFilter& filter : audienceCountFilters(clauses)) {
        // where returns a new query, so the result must be assigned back or the filter is lost.
        query = query.where(filter.field, filter.op, valueOf(filter.value));
    }
    const int64_t count = co_await query.count();
    co_return static_cast<qint64>(count);
}

} // namespace merovin
