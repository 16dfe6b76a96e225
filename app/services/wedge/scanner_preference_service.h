#pragma once

#include <QString>

namespace merovin {

class Preferences;

// The scanner preferences: the keyboard wedge switch and the preferred PC/SC reader. Reads never fail:
// a missing store or value gives the default.
class ScannerPreferenceService {
public:
    static inline const QString kKeyboardWedgeEnabledKey = QStringLiteral("keyboard_wedge_enabled");
    static inline const QString kPreferredReaderKey = QStringLiteral("preferred_pcsc_reader");

    static bool getKeyboardWedgeEnabled(const Preferences* preferences);
    static QString getPreferredReader(const Preferences* preferences);
};

} // namespace merovin
