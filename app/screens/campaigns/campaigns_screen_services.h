#pragma once

#include "app/models/campaign_draft.h"
#include "app/providers/campaigns_holder.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace merovin {

class GlobalTemplateProvider;
class SignInState;
class TemplatesProvider;

// What the campaigns page uses of the rest of the program.
struct CampaignsScreenServices {
    GlobalTemplateProvider* selection = nullptr;
    TemplatesProvider* templates = nullptr;
    // The signed-in person: the acting account, the permissions, and the changes of either.
    SignInState* user = nullptr;
    // The template's campaigns over the session's API client (the page owns it from then on).
    std::unique_ptr<CampaignsHolder> campaigns;
    // The estimated audience of an account's template; none leaves the wizard without sizes.
    std::function<QCoro::Task<qint64>(QString accountId, AudienceClauses clauses, QString templateId)> countAudience;
};

} // namespace merovin
