#include "app/l10n/plural_rules.h"

#include <map>
#include <memory>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

namespace merovin::l10n {

namespace {

// The rules of each locale, made once: ICU rule objects are costly to build and safe to share for select().
const icu::PluralRules* rulesFor(const QString& localeName)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<icu::PluralRules>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(localeName);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(localeName.toUtf8().constData()), status));
        if (U_FAILURE(status))
            rules.reset();
        it = cache.emplace(localeName, std::move(rules)).first;
    }
    return it->second.get();
}

PluralCategory fromKeyword(const icu::UnicodeString& keyword)
{
    if (keyword == icu::UnicodeString(u"zero"))
        return PluralCategory::zero;
    if (keyword == icu::UnicodeString(u"one"))
        return PluralCategory::one;
    if (keyword == icu::UnicodeString(u"two"))
        return PluralCategory::two;
    if (keyword == icu::UnicodeString(u"few"))
        return PluralCategory::few;
    if (keyword == icu::UnicodeString(u"many"))
        return PluralCategory::many;
    return PluralCategory::other;
}

} // namespace

PluralCategory pluralCategory(const QString& localeName, qint64 count)
{
    // CLDR reads the absolute value; the catalogues count a negative number with the other form.
    if (count < 0)
        return PluralCategory::other;
    const icu::PluralRules* rules = rulesFor(localeName);
    if (!rules)
        return PluralCategory::other;
    return fromKeyword(rules->select(static_cast<double>(count)));
}

} // namespace merovin::l10n
