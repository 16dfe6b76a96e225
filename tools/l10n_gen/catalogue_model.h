#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace merovin::l10n_gen {

enum class ParamType { text, integer, value };

struct Param {
    std::string name;
    ParamType type = ParamType::text;
    bool mayBeUnused = false; // a language may leave the argument out of its text
};

// One key of the catalogue interface.
struct KeyDef {
    std::string name;
    bool isMessage = false;
    std::vector<Param> params;
    int pluralBy = -1;                 // index of the count parameter of a plural message
    std::string sameAs;                // the key whose texts this one shares in every language
    std::vector<std::string> settings; // build settings that the text may name as {setting}
    bool mayBeEmpty = false;
};

// The text of one key in one language: a single text, or the plural forms by category.
struct Entry {
    bool plural = false;
    int pluralBy = -1; // the count parameter of the forms; a language may count where English does not
    std::string text;
    std::map<std::string, std::string> forms;  // zero, one, two, few, many, other
    std::optional<std::int64_t> constantCount; // the language counts with this number, not the argument
};

using Catalogue = std::map<std::string, Entry>;

struct LocaleDef {
    std::string name;      // "de", "pt_PT"
    std::string className; // "AppLocalizationsDe"
    std::string parent;    // empty for a catalogue that derives from the interface directly
    bool englishStandIn = false;
};

struct Project {
    std::vector<KeyDef> keys; // in file order
    std::map<std::string, std::size_t> keyIndex;
    Catalogue english;
    std::vector<LocaleDef> locales;         // in file order, English included
    std::map<std::string, Catalogue> texts; // a locale's own texts (overrides only for a derived locale)
    std::map<std::string, std::string> settings;
    std::vector<std::string> areas;                // accessor header areas, in file order, the common one last
    std::map<std::string, std::string> areaOfWord; // a key's first word -> its area

    // The area of a key: its first word's, else the common area.
    const std::string& areaOf(const std::string& key) const;
    const KeyDef* key(const std::string& name) const;
    const LocaleDef* locale(const std::string& name) const;
};

// The area of the keys whose first word no area lists.
inline const std::string kCommonArea = "common";

// Plural categories in table order.
const std::vector<std::string>& pluralCategories();

} // namespace merovin::l10n_gen
