#include "app/services/wedge/scanner_preference_service.h"

#include "platform/prefs/preferences.h"

namespace merovin {

bool ScannerPreferenceService::getKeyboardWedgeEnabled(const Preferences* preferences)
{
    return preferences && preferences->getBool(kKeyboardWedgeEnabledKey).value_or(false);
}

QString ScannerPreferenceService::getPreferredReader(const Preferences* preferences)
{
    return preferences ? preferences->getString(kPreferredReaderKey).value_or(QString()) : QString();
}

} // namespace merovin
