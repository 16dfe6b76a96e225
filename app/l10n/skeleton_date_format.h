#pragma once

#include "app/l10n/app_locale.h"

#include <QDate>
#include <QString>
#include <QTimeZone>

namespace merovin {

// `epochMs` in `zone` with the locale's best pattern for an ICU skeleton ("Hm", "Hms", "MMMd").
QString formatSkeleton(const QString& skeleton, qint64 epochMs, const QTimeZone& zone, const AppLocale& locale);
// The calendar day `date` itself (whatever the zone) by an ICU skeleton ("yMMMd", "MMMEd") in the locale.
QString formatDateSkeleton(const QString& skeleton, const QDate& date, const AppLocale& locale);

} // namespace merovin
