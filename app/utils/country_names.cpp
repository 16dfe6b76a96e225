/*
 * Builds the English country name list from ICU's ISO country codes on the first call and returns
 * the same list by reference afterwards.
 */
#include "app/utils/country_names.h"

#include <QString>
#include <algorithm>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace merovin {

const QStringList& englishCountryNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const char* const* code = icu::Locale::getISOCountries(); *code != nullptr; ++code) {
            icu::UnicodeString name;
            icu::Locale("", *code).getDisplayCountry(icu::Locale::getEnglish(), name);
            std::string utf8;
            name.toUTF8String(utf8);
            // ICU gives back the code itself when it has no name for a country, so such entries
            // are left out.
            if (!utf8.empty() && utf8 != *code) {
                list.append(QString::fromStdString(utf8));
            }
        }
        std::sort(list.begin(), list.end());
        list.removeDuplicates();
        return list;
    }();
    return names;
}

} // namespace merovin
