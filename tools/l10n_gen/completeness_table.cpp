/*
 * Builds a text table with one row per locale, setting the number of texts a locale holds itself
 * against the number of keys that need their own text.
 */
#include "tools/l10n_gen/completeness_table.h"

#include <algorithm>
#include <sstream>

namespace merovin::l10n_gen {

namespace {

std::string padded(std::string text, std::size_t width)
{
    // Text as wide as the column or wider is returned uncut, so a long name shifts its row instead
    // of losing letters.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

std::string completenessTable(const Project& project)
{
    // A key with sameAs set needs no text itself: 10 keys, 2 of them sharing, give 8 required.
    const auto required = static_cast<std::size_t>(
        std::count_if(project.keys.begin(), project.keys.end(), [](const KeyDef& k) { return k.sameAs.empty(); }));
    std::ostringstream out;
    out << padded("locale", 10) << padded("own texts", 14) << "texts from\n";
    for (const LocaleDef& locale : project.locales) {
        const auto own = project.texts.count(locale.name) ? project.texts.at(locale.name).size() : 0;
        std::string source;
        if (locale.name == "en") {
            source = "the English texts";
        } else if (locale.englishStandIn) {
            source = "ENGLISH STAND-IN";
        } else if (!locale.parent.empty()) {
            source = "its own file, the rest from " + locale.parent;
        } else {
            source = own == required ? "its own file, complete" : "its own file, INCOMPLETE";
        }
        const std::size_t shown = locale.name == "en" ? required : own;
        out << padded(locale.name, 10) << padded(std::to_string(shown) + "/" + std::to_string(required), 14) << source
            << "\n";
    }
    return out.str();
}

} // namespace merovin::l10n_gen
