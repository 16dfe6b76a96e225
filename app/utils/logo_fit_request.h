#pragma once

#include "app/models/logo_forms.h"

#include <QString>
#include <optional>

namespace merovin {

// A logo treatment to ask the files API for, and whether the user chose it.
struct LogoFormRequest {
    QString role;
    bool pinned = false;
    std::optional<QString> color;

    bool operator==(const LogoFormRequest&) const = default;
};

// What keeps the logo readable on `background`: a pinned one-colour logo is only recoloured (pinned original
// and no-background logos are left alone); otherwise the recommended treatment unless the logo has it already.
// None when nothing is to be asked or there are no forms.
std::optional<LogoFormRequest> logoFitRequest(const std::optional<LogoForms>& forms, bool pinned,
                                              const QString& background);

} // namespace merovin
