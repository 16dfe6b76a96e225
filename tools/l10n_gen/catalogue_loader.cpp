#include "tools/l10n_gen/catalogue_loader.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "tools/l10n_gen/placeholder_scan.h"
#include "tools/l10n_gen/plural_reach.h"

namespace merovin::l10n_gen {

namespace {

using Json = nlohmann::ordered_json;

class Checker {
public:
    explicit Checker(std::vector<std::string>& errors) : errors_(errors) {}
    void fail(const std::string& where, const std::string& what) { errors_.push_back(where + ": " + what); }

private:
    std::vector<std::string>& errors_;
};

bool parseParamType(const std::string& s, ParamType& out)
{
    if (s == "text")
        out = ParamType::text;
    else if (s == "integer")
        out = ParamType::integer;
    else if (s == "value")
        out = ParamType::value;
    else
        return false;
    return true;
}

bool isKeyName(const std::string& s)
{
    if (s.empty() || !std::islower(static_cast<unsigned char>(s[0])))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Checks one text of a key against the key's signature.
void checkText(Checker& check, const std::string& where, const KeyDef& key, const std::string& text,
               std::set<int>& used, std::set<std::string>& usedSettings)
{
    const Placeholders marks = scanPlaceholders(text);
    for (const auto& problem : marks.problems)
        check.fail(where, problem);
    for (int index : marks.arguments) {
        if (index >= static_cast<int>(key.params.size())) {
            check.fail(where, "placeholder {" + std::to_string(index) + "} is outside the signature (" +
                                  std::to_string(key.params.size()) + " parameters)");
        } else {
            used.insert(index);
        }
    }
    for (const auto& setting : marks.settings) {
        if (std::find(key.settings.begin(), key.settings.end(), setting) == key.settings.end()) {
            check.fail(where, "placeholder {" + setting + "} is outside the signature");
        } else {
            usedSettings.insert(setting);
        }
    }
}

// The count parameter of a plural entry: the key's own, or, for a message that is plural only in this language,
// the entry's "pluralBy" or else its only integer parameter. -1 when there is none.
int entryCountParam(Checker& check, const std::string& where, const KeyDef& key, const Json& value)
{
    if (!key.isMessage) {
        check.fail(where, "a plain text cannot have plural forms");
        return -1;
    }
    if (value.contains("pluralBy")) {
        const Json& by = value["pluralBy"];
        const int index = by.is_number_integer() ? by.get<int>() : -1;
        if (index < 0 || index >= static_cast<int>(key.params.size()) || key.params[index].type != ParamType::integer) {
            check.fail(where, "pluralBy must name an integer parameter");
            return -1;
        }
        if (key.pluralBy >= 0 && index != key.pluralBy) {
            check.fail(where, "pluralBy differs from the key's own count parameter");
            return -1;
        }
        return index;
    }
    if (key.pluralBy >= 0)
        return key.pluralBy;
    int found = -1;
    for (std::size_t i = 0; i < key.params.size(); ++i) {
        if (key.params[i].type != ParamType::integer)
            continue;
        if (found >= 0) {
            check.fail(where, "plural forms need \"pluralBy\": the message has several integer parameters");
            return -1;
        }
        found = static_cast<int>(i);
    }
    if (found < 0)
        check.fail(where, "plural forms need an integer parameter to count by");
    return found;
}

// Checks that every form of a plural entry shows the arguments: all but the count in every form, and the count
// in every form that more than one count chooses.
void checkFormArguments(Checker& check, const std::string& where, const std::string& locale, const KeyDef& key,
                        const Entry& entry)
{
    std::set<std::string> categories;
    for (const auto& [category, form] : entry.forms)
        categories.insert(category);
    const auto reach = countsByForm(locale, categories);
    for (const auto& [category, form] : entry.forms) {
        const std::set<int> shown = scanPlaceholders(form).arguments;
        const auto counts = reach.find(category);
        const bool singleCount = counts != reach.end() && counts->second.size() == 1;
        for (std::size_t i = 0; i < key.params.size(); ++i) {
            const int index = static_cast<int>(i);
            if (shown.count(index) || key.params[i].mayBeUnused)
                continue;
            if (index == entry.pluralBy && (entry.constantCount || singleCount))
                continue;
            check.fail(where + " (" + category + ")",
                       "the form loses the parameter {" + std::to_string(i) + "} (" + key.params[i].name + ")");
        }
    }
}

// Parses the text of `key` in `locale` and checks it.
bool parseEntry(Checker& check, const std::string& where, const std::string& locale, const KeyDef& key,
                const Json& value, Entry& entry)
{
    std::set<int> used;
    std::set<std::string> usedSettings;
    if (value.is_object()) {
        entry.plural = true;
        entry.pluralBy = entryCountParam(check, where, key, value);
        if (entry.pluralBy < 0)
            return false;
        for (const auto& [category, form] : value.items()) {
            if (category == "pluralBy")
                continue;
            if (category == "countConstant") {
                if (!form.is_number_integer()) {
                    check.fail(where, "countConstant must be a whole number");
                    return false;
                }
                entry.constantCount = form.get<std::int64_t>();
                continue;
            }
            const auto& categories = pluralCategories();
            if (std::find(categories.begin(), categories.end(), category) == categories.end()) {
                check.fail(where, "unknown plural category \"" + category + "\"");
                continue;
            }
            if (!form.is_string()) {
                check.fail(where, "the form \"" + category + "\" must be a text");
                continue;
            }
            entry.forms[category] = form.get<std::string>();
            checkText(check, where + " (" + category + ")", key, entry.forms[category], used, usedSettings);
        }
        if (!entry.forms.count("other")) {
            check.fail(where, "a plural message without \"other\"");
            return false;
        }
        checkFormArguments(check, where, locale, key, entry);
    } else {
        if (key.pluralBy >= 0) {
            check.fail(where, "a plural message needs its forms as an object");
            return false;
        }
        if (!value.is_string()) {
            check.fail(where, "the text must be a string");
            return false;
        }
        entry.text = value.get<std::string>();
        checkText(check, where, key, entry.text, used, usedSettings);
    }
    for (const auto& setting : key.settings) {
        if (!usedSettings.count(setting))
            check.fail(where, "the setting {" + setting + "} is never shown");
    }
    for (std::size_t i = 0; i < key.params.size(); ++i) {
        const bool countReplaced = entry.constantCount && static_cast<int>(i) == entry.pluralBy;
        if (!used.count(static_cast<int>(i)) && !key.params[i].mayBeUnused && !countReplaced) {
            check.fail(where, "the parameter {" + std::to_string(i) + "} (" + key.params[i].name + ") is never shown");
        }
    }
    return true;
}

// The interface and the English texts.
void loadKeys(Checker& check, const Json& file, Project& project)
{
    if (!file.contains("keys") || !file["keys"].is_array()) {
        check.fail("keys", "the key list needs an array \"keys\"");
        return;
    }
    for (const auto& item : file["keys"]) {
        KeyDef key;
        key.name = item.value("key", std::string());
        const std::string where = "key " + key.name;
        if (!isKeyName(key.name)) {
            check.fail("keys", "\"" + key.name + "\" is not a key name");
            continue;
        }
        static const std::set<std::string> reserved{
            "localeName",      "of", "supportedLocales", "textAt", "messageAt", "catalogueEntries", "catalogueTable",
            "pluralLocaleName"};
        if (reserved.count(key.name)) {
            check.fail(where, "the name is taken by the catalogue interface itself");
            continue;
        }
        if (project.keyIndex.count(key.name)) {
            check.fail(where, "listed twice");
            continue;
        }
        const std::string kind = item.value("kind", std::string());
        if (kind != "plain" && kind != "message") {
            check.fail(where, "kind must be plain or message");
            continue;
        }
        key.isMessage = kind == "message";
        for (const auto& p : item.value("params", Json::array())) {
            Param param;
            param.name = p.value("name", std::string());
            param.mayBeUnused = p.value("mayBeUnused", false);
            if (!parseParamType(p.value("type", std::string()), param.type)) {
                check.fail(where, "parameter " + param.name + " has no known type (text, integer, value)");
            }
            key.params.push_back(param);
        }
        if (key.isMessage == key.params.empty()) {
            check.fail(where, key.isMessage ? "a message needs parameters" : "a plain text takes no parameters");
        }
        key.pluralBy = item.value("pluralBy", -1);
        if (key.pluralBy >= static_cast<int>(key.params.size()) ||
            (key.pluralBy >= 0 && key.params[key.pluralBy].type != ParamType::integer)) {
            check.fail(where, "pluralBy must name an integer parameter");
            key.pluralBy = -1;
        }
        key.sameAs = item.value("sameAs", std::string());
        key.settings = item.value("settings", std::vector<std::string>());
        key.mayBeEmpty = item.value("mayBeEmpty", false);

        project.keyIndex[key.name] = project.keys.size();
        project.keys.push_back(key);
        Entry entry;
        const Json& value = key.pluralBy >= 0 ? item.value("forms", Json()) : item.value("text", Json());
        if (parseEntry(check, "en " + key.name, "en", key, value, entry))
            project.english[key.name] = entry;
    }
    for (const auto& key : project.keys) {
        if (key.sameAs.empty())
            continue;
        const KeyDef* twin = project.key(key.sameAs);
        if (!twin || !twin->sameAs.empty()) {
            check.fail("key " + key.name, "sameAs must name a key with texts of its own");
            continue;
        }
        if (twin->isMessage != key.isMessage || twin->params.size() != key.params.size() ||
            twin->pluralBy != key.pluralBy) {
            check.fail("key " + key.name, "its signature differs from " + key.sameAs);
            continue;
        }
        for (std::size_t i = 0; i < key.params.size(); ++i) {
            if (key.params[i].type != twin->params[i].type) {
                check.fail("key " + key.name, "its signature differs from " + key.sameAs);
            }
        }
        const auto a = project.english.find(key.name), b = project.english.find(key.sameAs);
        if (a != project.english.end() && b != project.english.end() &&
            (a->second.text != b->second.text || a->second.forms != b->second.forms)) {
            check.fail("key " + key.name, "its English text differs from " + key.sameAs);
        }
    }
}

void loadLocales(Checker& check, const Sources& sources, Project& project)
{
    std::set<std::string> standIns;
    for (const auto& name : sources.standIns.value("locales", Json::array()))
        standIns.insert(name.get<std::string>());
    for (const auto& item : sources.locales.value("locales", Json::array())) {
        LocaleDef locale;
        locale.name = item.value("name", std::string());
        locale.className = item.value("class", std::string());
        locale.parent = item.value("parent", std::string());
        locale.englishStandIn = standIns.erase(locale.name) > 0;
        if (locale.name.empty() || locale.className.empty()) {
            check.fail("locales", "every locale needs a name and a class");
            continue;
        }
        if (project.locale(locale.name)) {
            check.fail("locale " + locale.name, "listed twice");
            continue;
        }
        if (!locale.parent.empty() && !project.locale(locale.parent)) {
            check.fail("locale " + locale.name, "its parent " + locale.parent + " must be listed before it");
        }
        project.locales.push_back(locale);
    }
    for (const auto& name : standIns)
        check.fail("english stand-ins", "\"" + name + "\" is not a listed locale");
    if (!project.locale("en"))
        check.fail("locales", "the English catalogue \"en\" is missing");
    for (const auto& [name, file] : sources.localeFiles) {
        if (!project.locale(name))
            check.fail("locale file " + name, "belongs to no listed locale");
    }
}

void loadTexts(Checker& check, const Sources& sources, Project& project)
{
    for (const auto& locale : project.locales) {
        if (locale.name == "en")
            continue;
        const auto file = sources.localeFiles.find(locale.name);
        if (locale.englishStandIn) {
            if (file != sources.localeFiles.end()) {
                check.fail("locale " + locale.name, "has texts of its own but is still listed as an English stand-in");
            }
            const LocaleDef* parent = locale.parent.empty() ? nullptr : project.locale(locale.parent);
            if (parent && !parent->englishStandIn) {
                check.fail("locale " + locale.name,
                           "cannot stand in with English texts while " + parent->name + " has texts of its own");
            }
            continue;
        }
        Catalogue& catalogue = project.texts[locale.name];
        if (file == sources.localeFiles.end()) {
            if (locale.parent.empty())
                check.fail("locale " + locale.name, "has no texts and is no English stand-in");
            continue;
        }
        const Json texts = file->second.value("texts", Json::object());
        for (const auto& [name, value] : texts.items()) {
            const std::string where = locale.name + " " + name;
            const KeyDef* key = project.key(name);
            if (!key) {
                check.fail(where, "unknown key");
                continue;
            }
            if (!key->sameAs.empty()) {
                check.fail(where, "shares the texts of " + key->sameAs + " and takes no text of its own");
                continue;
            }
            Entry entry;
            if (parseEntry(check, where, locale.name, *key, value, entry))
                catalogue[name] = entry;
        }
        if (!locale.parent.empty())
            continue;
        for (const auto& key : project.keys) {
            if (key.sameAs.empty() && !catalogue.count(key.name) && !texts.contains(key.name)) {
                check.fail(locale.name + " " + key.name, "missing key");
            }
        }
    }
}

void checkSettings(Checker& check, Project& project)
{
    for (const auto& key : project.keys) {
        for (const auto& setting : key.settings) {
            if (!project.settings.count(setting))
                check.fail("key " + key.name, "the build setting " + setting + " is not given");
        }
    }
}

} // namespace

namespace {

bool isAreaName(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void loadAreas(Checker& check, const Json& areas, Project& project)
{
    const Json list = areas.is_object() ? areas.value("areas", Json::array()) : Json::array();
    for (const auto& item : list) {
        const std::string name = item.value("name", std::string());
        if (!isAreaName(name) || name == kCommonArea ||
            std::find(project.areas.begin(), project.areas.end(), name) != project.areas.end()) {
            check.fail("areas", "\"" + name + "\" is not a new area name of lower-case letters");
            continue;
        }
        project.areas.push_back(name);
        for (const auto& word : item.value("words", Json::array())) {
            const std::string w = word.is_string() ? word.get<std::string>() : std::string();
            if (!isAreaName(w) || !project.areaOfWord.emplace(w, name).second)
                check.fail("area " + name, "\"" + w + "\" is not a word of lower-case letters listed once");
        }
    }
    project.areas.push_back(kCommonArea);
}

} // namespace

LoadResult loadProject(const Sources& sources)
{
    LoadResult result;
    Checker check(result.errors);
    result.project.settings = sources.settings;
    loadKeys(check, sources.keys, result.project);
    loadLocales(check, sources, result.project);
    loadTexts(check, sources, result.project);
    checkSettings(check, result.project);
    loadAreas(check, sources.areas, result.project);
    return result;
}

} // namespace merovin::l10n_gen
