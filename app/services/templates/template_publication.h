#pragma once

#include "app/models/template_draft.h"
#include "app/models/template_record.h"
#include "app/services/templates/template_service.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

class AuthedHttp;

// Publishes one draft: creates the template once and writes its design, so a retry after a failed write
// reuses the template created first.
class TemplatePublication {
public:
    // The created template's record (the desk's new default); throws what the calls throw.
    QCoro::Task<TemplateRecord> publish(TemplateDraft draft, QString enrollFormJson, QString accountId, AuthedHttp api);

    const std::optional<QString>& createdId() const { return createdId_; }

private:
    TemplateService service_;
    std::optional<QString> createdId_;
};

} // namespace merovin
