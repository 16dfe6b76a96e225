/*
 * Forwards the pages' template choices to the preference services; the two storing calls finish
 * when the service's own task does, and reading returns without waiting.
 */
#include "app/providers/desk_template_choice.h"

#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"

namespace merovin {

QCoro::Task<> storeDefaultTemplate(TemplateRecord record)
{
    co_await DefaultTemplateService::setDefaultTemplate(std::move(record));
}

QCoro::Task<> storeActiveTemplateSet(QStringList ids)
{
    co_await ActiveTemplateSet::save(std::move(ids));
}

QStringList storedActiveTemplateSet()
{
    return ActiveTemplateSet::saved().value();
}

} // namespace merovin
