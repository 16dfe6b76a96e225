#pragma once

// ScreenTexts with the whole catalogue interface, for `texts->membersTitle()`. A unit that includes only the
// area headers it reads (app/l10n/texts/<area>_texts.h) and screen_texts_core.h is not rebuilt for a new key.
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/screen_texts_core.h"
