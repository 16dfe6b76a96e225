#pragma once

#include <memory>

#include "app/l10n/app_locale.h"

class QTranslator;

namespace merovin {

// The toolkit's own texts (context-menu entries, dialog buttons and the like) for a locale: the toolkit's
// translation when it ships one, otherwise none, which leaves its English texts in place.
namespace KitLocalizationsFallback { // NOLINT(readability-identifier-naming): stands for the delegate object
inline bool isSupported(const AppLocale&)
{
    return true;
}
std::unique_ptr<QTranslator> load(const AppLocale& locale);
} // namespace KitLocalizationsFallback

} // namespace merovin
