#include "app/providers/default_template_gate.h"

#include "app/providers/global_template_provider.h"
#include "app/services/templates/default_template_service.h"

namespace merovin {

QCoro::Task<DefaultTemplateOutcome> selectDefaultTemplate(QPointer<GlobalTemplateProvider> selection,
                                                          TemplateExists stillExists, bool keepSelection)
{
    if (keepSelection && selection && selection->selectedTemplateId()) {
        co_return DefaultTemplateOutcome::alreadySelected;
    }
    const std::optional<QString> id = co_await DefaultTemplateService::getDefaultTemplateId();
    const std::optional<TemplateRecord> data = co_await DefaultTemplateService::getDefaultTemplateData();
    if (!id || !data) {
        co_return DefaultTemplateOutcome::noDefault;
    }
    const bool exists = co_await stillExists(*id);
    if (!exists) {
        co_await DefaultTemplateService::clearDefaultTemplate();
        co_return DefaultTemplateOutcome::vanished;
    }
    if (selection) {
        selection->selectTemplate(*id, *data);
    }
    co_return DefaultTemplateOutcome::selected;
}

} // namespace merovin
