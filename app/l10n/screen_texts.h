#pragma once

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"

#include <memory>

namespace merovin {

// The catalogue of the widget's localisation scope, else of the current application locale.
class ScreenTexts {
public:
    explicit ScreenTexts(const QWidget* widget)
        : scoped_(widget ? AppLocalizations::of(widget) : nullptr),
          owned_(scoped_ ? nullptr : lookupAppLocalizations(AppL10n::locale()))
    {
    }
    const AppLocalizations* operator->() const { return scoped_ ? scoped_ : owned_.get(); }

private:
    const AppLocalizations* scoped_;
    std::unique_ptr<AppLocalizations> owned_;
};

} // namespace merovin
