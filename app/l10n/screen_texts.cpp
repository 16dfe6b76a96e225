/*
 * Borrows the catalogue of the widget's scope or, without one, looks up and owns another for its
 * lifetime.
 */
#include "app/l10n/screen_texts_core.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"

namespace merovin {

ScreenTexts::ScreenTexts(const QWidget* widget)
    : scoped_(widget ? AppLocalizations::of(widget) : nullptr),
      owned_(scoped_ ? nullptr : lookupAppLocalizations(AppL10n::locale()))
{
}

// Defined here, where AppLocalizations is complete, because owned_ must be able to delete it.
ScreenTexts::~ScreenTexts() = default;

} // namespace merovin
