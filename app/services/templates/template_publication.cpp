/*
 * Creates the template on the first call, then writes its design on each call, keeping the id in
 * between.
 */
#include "app/services/templates/template_publication.h"

#include "app/models/template_wizard_rules.h"
#include "app/services/auth/authed_http.h"

namespace merovin {

QCoro::Task<TemplateRecord> TemplatePublication::publish(TemplateDraft draft, QString enrollFormJson, QString accountId,
                                                         AuthedHttp api)
{
    // Built before the create request, so an exception here leaves no template behind.
    const Json patchBody = draft.buildPatchBody(enrollFormJson);
    if (!createdId_) {
        const QString id = co_await service_.createTemplate(draft.buildCreateBody(), api);
        // Stored before the design is written, so it survives if patchDesign throws.
        createdId_ = id;
    }
    const QString id = *createdId_;
    co_await service_.patchDesign(id, patchBody, api);
    co_return createdTemplateRecord(draft, id, accountId);
}

} // namespace merovin
