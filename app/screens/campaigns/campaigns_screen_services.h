#pragma once

#include "app/models/campaign_draft.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace merovin {

class GlobalTemplateProvider;
class SignInState;
class TemplatesProvider;

// What the campaigns page uses of the rest of the program.
struct CampaignsScreenServices {
    GlobalTemplateProvider* selection = nullptr;
    TemplatesProvider* templates = nullptr;
    // The signed-in person: the API client, the acting account, the permissions.
    SignInState* user = nullptr;
    // The estimated audience of an account's template; none leaves the wizard without sizes.
    std::function<QCoro::Task<qint64>(QString accountId, AudienceClauses clauses, QString templateId)> countAudience;
};

} // namespace merovin
