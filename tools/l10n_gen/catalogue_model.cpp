/*
 * Lookups over a loaded project: keys go through an index into the key list, locales are searched
 * in file order, and a key's area follows from its leading lowercase letters.
 */
#include "tools/l10n_gen/catalogue_model.h"

namespace merovin::l10n_gen {

const KeyDef* Project::key(const std::string& name) const
{
    auto it = keyIndex.find(name);
    return it == keyIndex.end() ? nullptr : &keys[it->second];
}

const LocaleDef* Project::locale(const std::string& name) const
{
    for (const auto& l : locales) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

const std::string& Project::areaOf(const std::string& key) const
{
    // Stops at the first character outside a to z, so a key membersTitle is looked up as
    // "members".
    std::size_t end = 0;
    while (end < key.size() && key[end] >= 'a' && key[end] <= 'z')
        ++end;
    const auto it = areaOfWord.find(key.substr(0, end));
    return it == areaOfWord.end() ? kCommonArea : it->second;
}

const std::vector<std::string>& pluralCategories()
{
    static const std::vector<std::string> categories{"zero", "one", "two", "few", "many", "other"};
    return categories;
}

} // namespace merovin::l10n_gen
