/*
 * Connects a validation context to the live holders by storing functions that capture a QPointer,
 * so each call reads what the holder has at that moment. The daily limit is the one read that may
 * wait for a load still under way. The account id and REST client are taken once, when
 * takeValidationAccountFrom runs, and stay as they were until it runs again.
 */
#include "app/providers/pass_validator_inputs.h"

#include "app/providers/global_template_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/services/scan/pass_validator.h"
#include "app/services/scan/validity_rules.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"

#include <QPointer>

namespace merovin {

namespace {

// How long a scan waits for plans that are still loading (the first tap after sign-in).
constexpr qint64 kPlansWaitMs = 5000;

// No value means that no limit applies: no holder at the start, an unknown plan or a plan without
// a limit. Plans that could not be read throw instead, so a scan can tell "no limit" from "limit
// not known".
QCoro::Task<std::optional<qint64>> dailyLimitOf(QPointer<MembershipPlansProvider> list, QString planId)
{
    if (!list) {
        co_return std::nullopt;
    }
    if (list->isLoading()) {
        try {
            co_await withTimeout(list->loadPlans(), kPlansWaitMs);
        } catch (...) {
            // A cancellation passes unchanged, so the task ends instead of reporting missing
            // plans; a timeout or load error becomes MembershipPlansUnavailable.
            if (isCancellation(std::current_exception())) {
                throw;
            }
            throw MembershipPlansUnavailable(exceptionText(std::current_exception()).toStdString());
        }
    }
    // Tested again because the holder may be destroyed during the wait, and because a load can
    // leave its error in the holder without throwing.
    if (!list || list->error()) {
        throw MembershipPlansUnavailable(list && list->error() ? list->error()->toStdString()
                                                               : std::string("the plans are not loaded"));
    }
    const std::optional<MembershipPlan> plan = list->getPlanById(planId);
    if (!plan || !plan->dailyEntranceLimit) {
        co_return std::nullopt;
    }
    co_return *plan->dailyEntranceLimit;
}

// Completes without doing anything when the holder is gone.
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
    context.dailyEntranceLimit = [planList](QString planId) { return dailyLimitOf(planList, std::move(planId)); };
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
