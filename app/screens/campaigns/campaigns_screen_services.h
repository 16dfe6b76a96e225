#pragma once

#include "app/models/campaign_draft.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace merovin {

class CampaignsHolder;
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
    CampaignsHolder* campaigns = nullptr;
    // The estimated audience of an account's template; none leaves the wizard without sizes.
    std::function<QCoro::Task<qint64>(QString accountId, AudienceClauses clauses, QString templateId)> countAudience;
};

} // namespace merovin
