#include "app/providers/pass_validator_inputs.h"

#include "app/providers/global_template_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"

#include <QPointer>

namespace merovin {

namespace {

QCoro::Task<> reloadTemplatesOf(QPointer<TemplatesProvider> list)
{
    if (list) {
        co_await list->loadTemplates();
    }
}

} // namespace

void readValidationHolders(PassValidatorContext& context, TemplatesProvider* templates, MembershipPlansProvider* plans,
                           GlobalTemplateProvider* selection)
{
    QPointer<TemplatesProvider> list(templates);
    context.templates = [list] { return list ? list->templates() : TemplateList(); };
    context.reloadTemplates = [list] { return reloadTemplatesOf(list); };
    QPointer<MembershipPlansProvider> planList(plans);
    context.dailyEntranceLimit = [planList](QString planId) -> std::optional<qint64> {
        const auto plan = planList ? planList->getPlanById(planId) : std::nullopt;
        if (!plan || !plan->dailyEntranceLimit) {
            return std::nullopt;
        }
        return *plan->dailyEntranceLimit;
    };
    QPointer<GlobalTemplateProvider> chosen(selection);
    context.readerOrder = [chosen] { return chosen ? chosen->selectedTemplateIds() : QStringList(); };
    context.selectedTemplate = [chosen] { return chosen ? chosen->selectedTemplateData() : std::nullopt; };
    context.selectedTemplateId = [chosen] { return chosen ? chosen->selectedTemplateId() : std::nullopt; };
}

void takeValidationAccountFrom(PassValidatorContext& context, const UserDataProvider& userData)
{
    context.effectiveUserId = userData.effectiveUserId();
    context.restClient = userData.authedHttp();
}

} // namespace merovin
