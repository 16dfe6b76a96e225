#pragma once

#include "app/models/logo_forms.h"

#include <QString>
#include <optional>

namespace merovin {

// A stored file as the files API answers it.
struct TemplateFile {
    QString id;
    std::optional<LogoForms> logo;
    std::optional<QString> url;
};

} // namespace merovin
