/*
 * Builds the search request for the members index from a search text, template ids and an account
 * id, and turns the hits that come back into member records. The functions share no state, so they
 * can be called in any order.
 */
#include "app/screens/members/members_search.h"

#include "app/log/log_categories.h"
#include "app/models/template_serialization.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <cmath>

namespace merovin {

namespace {

constexpr int kMaxQueryTemplates = 30;

} // namespace

QStringList membersQueryTemplateIds(const QStringList& ids)
{
    return ids.mid(0, kMaxQueryTemplates);
}

search::SearchRequest membersSearchState(const QString& query, const QStringList& templateIds,
                                         const std::optional<QString>& accountId)
{
    search::SearchRequest request;
    request.indexName = "members";
    request.query = query.toStdString();
    request.clickAnalytics = true;
    if (accountId) {
        request.facetFilters.push_back("userId:" + accountId->toStdString());
    }
    // With no ids neither branch runs and the request carries no template filter. The ids are used
    // as given; the cut to 30 is a separate call.
    if (templateIds.size() == 1) {
        request.facetFilters.push_back("templateId:" + templateIds.front().toStdString());
    } else if (templateIds.size() > 1) {
        std::vector<std::string> group;
        for (const QString& id : templateIds) {
            group.push_back("templateId:" + id.toStdString());
        }
        request.facetFilterGroups.push_back(std::move(group));
    }
    return request;
}

MemberRecord memberOfHit(const Json& hit)
{
    MemberRecord record;
    if (hit.is_object()) {
        record = documentValueFromJson(hit).asMap();
    }
    // Set after the attributes are copied, so `objectID` wins over an `id` attribute of the hit.
    if (const std::optional<std::string> objectId = jsonString(hit, "objectID")) {
        record.set("id", *objectId);
    }
    const firestore::Value* created = record.find("created");
    if (created == nullptr || !created->isString()) {
        return record;
    }
    const QString text = QString::fromStdString(created->asString());
    // Digits are tried first: "1500" is 1500 ms, while "1970-01-01T00:00:01.500Z" fails as a
    // number and reaches the same 1500 through the date parser. A bare "2024" therefore counts as
    // milliseconds, not as a year.
    bool digits = false;
    qint64 ms = text.toLongLong(&digits);
    if (!digits) {
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!parsed.isValid()) {
            qCDebug(lcMembers).noquote() << "Error parsing created date: " + text;
            return record;
        }
        ms = parsed.toMSecsSinceEpoch();
    }
    record.set("created", firestore::Timestamp::fromMillis(ms));
    return record;
}

} // namespace merovin
