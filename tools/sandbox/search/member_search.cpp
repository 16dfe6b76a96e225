/*
 * Matches JSON records against a text query and against facet filters, both in memory. Text is cut
 * into case-folded words, and each query word has to begin some word of the record. A filter is a
 * string such as "role:admin", parsed into attribute, value and negation and then compared with
 * the record's value as text. validFacetFilters() checks only the shape of the filters, while
 * matchesFacetFilters() applies them.
 */
#include "tools/sandbox/search/member_search.h"

#include "platform/json/json.h"

namespace merovin::sandbox {

namespace {

// Identifiers ("userId", "templateId", "id", ...) are filters, not text to search.
bool isIdentifierKey(const std::string& key)
{
    // The comparison is case-sensitive and looks at the ending: "userId" is skipped, while "paid",
    // "userIds" and a bare "Id" are searched.
    return key == "id" || (key.size() > 2 && key.compare(key.size() - 2, 2, "Id") == 0);
}

void collectWords(const Json& value, QStringList& words)
{
    if (value.is_string()) {
        words.append(searchWords(QString::fromStdString(value.get<std::string>())));
    } else if (value.is_object()) {
        for (const auto& [key, element] : value.items()) {
            if (!isIdentifierKey(key)) {
                collectWords(element, words);
            }
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            collectWords(element, words);
        }
    }
}

QString facetText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    // Integers come before the general number case, which would also accept them but keeps six
    // significant digits: 1234567 would become "1.23457e+06".
    if (value.is_number_integer()) {
        return QString::number(value.get<std::int64_t>());
    }
    if (value.is_number()) {
        return QString::number(value.get<double>());
    }
    return {};
}

bool attributeHas(const Json& record, const QString& attribute, const QString& wanted)
{
    const Json* value = &record;
    // Walks a dotted path one object at a time: "address.city" looks up "address", then "city" in
    // it. Arrays on the way are not entered; only one at the end is searched for the wanted value.
    for (const QString& part : attribute.split(QLatin1Char('.'))) {
        if (!value->is_object() || !value->contains(part.toStdString())) {
            return false;
        }
        value = &(*value)[part.toStdString()];
    }
    if (value->is_array()) {
        for (const Json& element : *value) {
            if (facetText(element) == wanted) {
                return true;
            }
        }
        return false;
    }
    return !value->is_null() && facetText(*value) == wanted;
}

bool matchesOne(const Json& record, const Json& filter)
{
    const std::optional<FacetFilter> facet = parseFacetFilter(filter);
    // A filter that cannot be parsed matches nothing, negated or not. A negated filter does match
    // a record that lacks the attribute, since attributeHas() is then false.
    return facet && attributeHas(record, facet->attribute, facet->value) != facet->negated;
}

} // namespace

QStringList searchWords(const QString& text)
{
    QStringList words;
    QString current;
    // Any character that is neither letter nor digit ends a word, so "Anna-Lena O2" gives "anna",
    // "lena" and "o2".
    for (const QChar c : text.toCaseFolded()) {
        if (c.isLetterOrNumber()) {
            current.append(c);
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) {
        words.append(current);
    }
    return words;
}

std::optional<FacetFilter> parseFacetFilter(const Json& filter)
{
    if (!filter.is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(filter.get<std::string>());
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Refuses a missing colon (-1) and an empty attribute (0). Only the first colon splits, so
    // "time:10:30" asks for "10:30" in "time".
    if (colon <= 0) {
        return std::nullopt;
    }
    FacetFilter facet{text.left(colon).trimmed(), text.mid(colon + 1)};
    facet.negated = facet.value.startsWith(QLatin1Char('-'));
    if (facet.negated) {
        facet.value.remove(0, 1);
    }
    // A backslash keeps a leading minus as part of the value: "score:\-5" wants "-5", and
    // "score:-\-5" excludes it.
    if (facet.value.startsWith(QLatin1String("\\-"))) {
        facet.value.remove(0, 1);
    }
    return facet;
}

QStringList recordWords(const Json& record)
{
    QStringList words;
    collectWords(record, words);
    return words;
}

QStringList facetValues(const Json& attribute)
{
    QStringList values;
    if (attribute.is_array()) {
        for (const Json& element : attribute) {
            values.append(facetText(element));
        }
    } else if (!attribute.is_null()) {
        values.append(facetText(attribute));
    }
    // A value repeated within one record is listed once: ["a", "b", "a"] gives "a", "b".
    values.removeDuplicates();
    return values;
}

bool matchesQueryText(const Json& record, const QStringList& queryWords)
{
    if (queryWords.isEmpty()) {
        return true;
    }
    const QStringList words = recordWords(record);
    for (const QString& wanted : queryWords) {
        bool found = false;
        for (const QString& word : words) {
            // Prefix match, so "ann" finds "anna". The query words must already be case-folded, as
            // searchWords() returns them, because this comparison is case-sensitive.
            if (word.startsWith(wanted)) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

bool validFacetFilters(const Json& facetFilters)
{
    if (facetFilters.is_null() || facetFilters.is_string()) {
        return true;
    }
    if (!facetFilters.is_array()) {
        return false;
    }
    for (const Json& member : facetFilters) {
        if (member.is_array()) {
            for (const Json& alternative : member) {
                if (!alternative.is_string()) {
                    return false;
                }
            }
        } else if (!member.is_string()) {
            return false;
        }
    }
    return true;
}

bool matchesFacetFilters(const Json& record, const Json& facetFilters)
{
    if (facetFilters.is_null()) {
        return true;
    }
    if (facetFilters.is_string()) {
        return matchesOne(record, facetFilters);
    }
    if (!facetFilters.is_array()) {
        return false;
    }
    // Members of the outer array must all match, and one alternative of an inner array is enough:
    // [["role:admin", "role:owner"], "active:true"] takes active admins and active owners. An
    // empty outer array lets every record through.
    for (const Json& member : facetFilters) {
        if (member.is_array()) {
            bool any = false;
            for (const Json& alternative : member) {
                if (matchesOne(record, alternative)) {
                    any = true;
                    break;
                }
            }
            if (!any) {
                return false;
            }
        } else if (!matchesOne(record, member)) {
            return false;
        }
    }
    return true;
}

} // namespace merovin::sandbox
