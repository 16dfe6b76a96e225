#pragma once

#include "app/models/campaign_draft.h"

#include <QCoroTask>
#include <QString>
#include <string>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// One equality or range filter the audience count adds to its query.
struct AudienceCountFilter {
    std::string field;
    std::string op;
    Json value;

    bool operator==(const AudienceCountFilter&) const = default;
};

// The filters of the clauses the count can apply ("wallet", "plan", "points"); other clauses add none, so
// the count covers every valid pass of the template for them.
std::vector<AudienceCountFilter> audienceCountFilters(const AudienceClauses& clauses);

// The number of valid passes of `templateId` owned by `accountId` that the clauses admit, by the server's
// count aggregation. The store's failures pass unchanged.
QCoro::Task<qint64> getAudienceCount(firestore::Firestore* db, QString accountId, AudienceClauses clauses,
                                     QString templateId);

} // namespace merovin
