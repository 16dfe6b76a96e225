/*
 * Formats instants and calendar days from an ICU skeleton, which names the wanted fields and
 * leaves their order and punctuation to the locale. formatDateSkeleton turns a day into an instant
 * and passes it to formatSkeleton, which does all the ICU work. An ICU failure gives an empty
 * string.
 */
#include "app/l10n/skeleton_date_format.h"

#include "app/l10n/date_digits.h"
#include "app/l10n/locale_resolution.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace merovin {

namespace {

icu::UnicodeString unicodeOf(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString textOf(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString formatSkeleton(const QString& skeleton, qint64 epochMs, const QTimeZone& zone, const AppLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // Names from the locale, digits as every date of the application shows them.
    const icu::Locale icuLocale = dateFormattingLocale(intlLocaleName(locale.name()));
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    // Checked before the generator is used, since it may be null after a failure.
    if (U_FAILURE(status)) {
        return {};
    }
    const icu::UnicodeString pattern = generator->getBestPattern(unicodeOf(skeleton), status);
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    // The format takes ownership of the new zone. Without this call it would use the default time
    // zone.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.id().constData())));
    icu::UnicodeString out;
    format.format(static_cast<UDate>(epochMs), out);
    return textOf(out);
}

QString formatDateSkeleton(const QString& skeleton, const QDate& date, const AppLocale& locale)
{
    const QTimeZone utc = QTimeZone::utc();
    // Noon is both built and formatted in UTC, so no offset can move the result to a neighbouring
    // day.
    return formatSkeleton(skeleton, QDateTime(date, QTime(12, 0), utc).toMSecsSinceEpoch(), utc, locale);
}

} // namespace merovin
