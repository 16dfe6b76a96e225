/*
 * Tries every count below kReachLimit against the ICU plural rules of a locale and groups the
 * counts by the form they choose. A form that no count chooses has no entry, while "other" can
 * appear even if the given forms lack it.
 */
#include "tools/l10n_gen/plural_reach.h"

#include <memory>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

namespace merovin::l10n_gen {

namespace {

// Gives null when ICU reports a failure; chosenForm then takes "one" for 1 and "other" for the
// rest.
std::unique_ptr<icu::PluralRules> rulesFor(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status))
        rules.reset();
    return rules;
}

std::string chosenForm(const icu::PluralRules* rules, const std::set<std::string>& forms, std::int64_t n)
{
    static const char* exact[] = {"zero", "one", "two"};
    // The range test also keeps n a valid index into exact.
    if (n >= 0 && n <= 2 && forms.count(exact[n]))
        return exact[n];
    std::string category = "other";
    if (rules) {
        std::string keyword;
        rules->select(static_cast<double>(n)).toUTF8String(keyword);
        category = keyword;
    } else if (n == 1) {
        category = "one";
    }
    if (forms.count(category))
        return category;
    // With only few and other given, a count in category two ends up in few.
    if (category == "two" && forms.count("few"))
        return "few";
    return "other";
}

} // namespace

std::map<std::string, std::vector<std::int64_t>> countsByForm(const std::string& locale,
                                                              const std::set<std::string>& forms)
{
    const auto rules = rulesFor(locale);
    std::map<std::string, std::vector<std::int64_t>> reach;
    for (std::int64_t n = 0; n < kReachLimit; ++n)
        reach[chosenForm(rules.get(), forms, n)].push_back(n);
    return reach;
}

} // namespace merovin::l10n_gen
