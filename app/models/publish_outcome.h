#pragma once

#include "app/models/template_record.h"

#include <QString>
#include <optional>

namespace merovin {

// How publishing a template editor's draft ended.
struct PublishOutcome {
    bool succeeded = false;
    QString errorText;
    std::optional<QString> createdId;
    // On success: the record kept as the default, and the stored sign-up form.
    std::optional<TemplateRecord> record{};
    QString enrollFormJson{};
};

} // namespace merovin
