/*
 * Builds the finished text of a catalogue entry in two steps: a count picks one of the entry's
 * forms, then the arguments are written into that form's numbered marks. formatEntry drives both
 * steps and skips the first for an entry without a count argument. The form comes back as an index
 * into entry.forms, so the enum's values and that array's order must agree.
 */
#include "app/l10n/message_format.h"

#include "app/l10n/app_locale.h"
#include "app/l10n/locale_resolution.h"
#include "app/l10n/plural_rules.h"

namespace merovin::l10n {

namespace {

bool has(const CatalogueEntry& entry, PluralCategory category)
{
    return entry.forms[static_cast<int>(category)] != nullptr;
}

} // namespace

QString substituteArguments(const QString& pattern, std::initializer_list<MessageArg> args, bool isolate)
{
    constexpr char16_t kFirstStrongIsolate = u'\u2068';
    constexpr char16_t kPopDirectionalIsolate = u'\u2069';
    QString out;
    out.reserve(pattern.size() + 16);
    const auto* argv = args.begin();
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c == u'{') {
            qsizetype j = i + 1;
            int index = 0;
            // At most two digits are read: "{12}" is index 12, while "{123}" stops at the 3, finds
            // no closing brace and stays literal. The test below 128 keeps out digits of other
            // scripts, for which subtracting '0' would give a wrong index.
            while (j < n && pattern.at(j).isDigit() && pattern.at(j).unicode() < 128 && j - i <= 2) {
                index = index * 10 + (pattern.at(j).unicode() - '0');
                ++j;
            }
            if (j > i + 1 && j < n && pattern.at(j) == u'}' && index < static_cast<int>(args.size())) {
                if (isolate) {
                    out += QChar(kFirstStrongIsolate);
                    out += argv[index].toText();
                    out += QChar(kPopDirectionalIsolate);
                } else {
                    out += argv[index].toText();
                }
                // Continues after the closing brace. The inserted text is not scanned again, so an
                // argument that itself contains "{0}" is shown as it is.
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

PluralCategory choosePluralForm(const CatalogueEntry& entry, const QString& localeName, qint64 count)
{
    // The exact forms come before the locale's rules: English puts 0 in the category other, yet an
    // entry with a zero form uses that form.
    if (count == 0 && has(entry, PluralCategory::zero))
        return PluralCategory::zero;
    if (count == 1 && has(entry, PluralCategory::one))
        return PluralCategory::one;
    if (count == 2 && has(entry, PluralCategory::two))
        return PluralCategory::two;
    const PluralCategory category = pluralCategory(localeName, count);
    if (has(entry, category))
        return category;
    if (category == PluralCategory::two && has(entry, PluralCategory::few))
        return PluralCategory::few;
    // Returned without a check, so a plural entry needs its other form.
    return PluralCategory::other;
}

QString formatEntry(const CatalogueEntry& entry, const QString& localeName, std::initializer_list<MessageArg> args)
{
    int form = kOtherForm;
    if (entry.countArg >= 0) {
        // A constant count wins over the argument. A countArg beyond the arguments passed counts
        // as 0, which keeps the read inside the list.
        const qint64 count = entry.hasConstantCount                           ? entry.constantCount
                             : entry.countArg < static_cast<int>(args.size()) ? args.begin()[entry.countArg].count()
                                                                              : 0;
        form = static_cast<int>(choosePluralForm(entry, localeName, count));
    }
    return substituteArguments(QString::fromUtf16(entry.forms[form]), args, isRightToLeft(AppLocale(localeName)));
}

} // namespace merovin::l10n
