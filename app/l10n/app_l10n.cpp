/*
 * Holds the process-wide locale and the follows-device flag behind one mutex, handing out copies
 * so callers never keep a reference to shared state.
 */
#include "app/l10n/app_l10n.h"

#include <mutex>

#include "app/l10n/locale_resolution.h"

namespace merovin {

namespace {

std::mutex& mutex()
{
    static std::mutex m;
    return m;
}

AppLocale& current()
{
    static AppLocale locale(QStringLiteral("en"));
    return locale;
}

bool& follows()
{
    static bool value = true;
    return value;
}

} // namespace

AppLocale AppL10n::locale()
{
    std::lock_guard lock(mutex());
    return current();
}

void AppL10n::setLocale(const AppLocale& locale)
{
    // Resolved before locking, so the mutex is held just for the assignment and never during the
    // lookup.
    const AppLocale resolved = resolveAppLocale(locale).value_or(AppLocale(QStringLiteral("en")));
    std::lock_guard lock(mutex());
    current() = resolved;
}

bool AppL10n::followsDevice()
{
    std::lock_guard lock(mutex());
    return follows();
}

void AppL10n::setFollowsDevice(bool value)
{
    std::lock_guard lock(mutex());
    follows() = value;
}

} // namespace merovin
