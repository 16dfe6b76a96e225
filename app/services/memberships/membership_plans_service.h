#pragma once

#include "app/models/membership_plan.h"
#include "app/utils/json_post.h"
#include "platform/http/http_message.h"

#include <QCoroTask>
#include <functional>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// One-off plan reads and plan creation through the app API. Failures are plain exceptions carrying the
// user-facing text of the current language.
class MembershipPlansService {
public:
    // The active plans of a template of the session's account `accountId` (none: signed out), oldest created
    // first (a missing created counts as 0), read through `db`.
    static QCoro::Task<std::vector<MembershipPlan>> getMembershipPlans(QString templateId, firestore::Firestore* db,
                                                                       std::optional<QString> accountId);
    // POSTs the plan to /membership/plans and answers the new plan's id.
    static QCoro::Task<QString> createMembershipPlan(MembershipPlan plan, JsonPost post, QString templateId);
};

// The id of a create answer: status 200 or 201 with a plan object whose id is a non-empty text.
std::optional<QString> createdPlanId(const HttpResponse& response);

} // namespace merovin
