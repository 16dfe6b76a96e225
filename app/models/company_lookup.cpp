/*
 * Parses the register's JSON answer into a flat record and formats its address as one line.
 * Missing levels are replaced by empty objects, so the same text reader serves all of them, and a
 * member of the wrong type ends the parse with an error.
 */
#include "app/models/company_lookup.h"

#include "platform/errors/error.h"

namespace merovin {

namespace {

std::optional<QString> optionalText(const Json& object, const char* key)
{
    // The key is tested before it is indexed, so an absent member and a null one both end as none.
    if (!object.is_object() || !object.contains(key) || object[key].is_null()) {
        return std::nullopt;
    }
    if (!object[key].is_string()) {
        throw Error({"companies", "malformed"}, std::string("CompanyLookup: ") + key + " is not a text");
    }
    return QString::fromStdString(object[key].get<std::string>());
}

Json objectOr(const Json& parent, const char* key)
{
    if (parent.is_object() && parent.contains(key) && parent[key].is_object()) {
        return parent[key];
    }
    // The empty object lets parsing go on: without a company, the address lookup also yields an
    // empty object and its texts are none.
    return Json::object();
}

} // namespace

CompanyLookup CompanyLookup::fromJson(const Json& json)
{
    CompanyLookup lookup;
    lookup.taxId = optionalText(json, "taxId").value_or(QString());
    // An absent or null `found` stays unset, which keeps "not stated" apart from false.
    if (json.contains("found") && !json["found"].is_null()) {
        if (!json["found"].is_boolean()) {
            throw Error({"companies", "malformed"}, "CompanyLookup: found is not a bool");
        }
        lookup.found = json["found"].get<bool>();
    }
    const Json company = objectOr(json, "company");
    lookup.legalName = optionalText(company, "legalName");
    lookup.name = optionalText(company, "name");
    const Json address = objectOr(company, "address");
    lookup.line1 = optionalText(address, "line1");
    lookup.postalCode = optionalText(address, "postalCode");
    lookup.city = optionalText(address, "city");
    return lookup;
}

QString CompanyLookup::addressLine() const
{
    QStringList place;
    for (const auto& piece : {postalCode, city}) {
        if (piece && !piece->isEmpty()) {
            place.append(*piece);
        }
    }
    QStringList parts;
    if (line1 && !line1->isEmpty()) {
        parts.append(*line1);
    }
    // An empty place is left out so that the line does not end in ", ". "Ilica 1", "10000" and
    // "Zagreb" give "Ilica 1, 10000 Zagreb"; with only the postal code the result is "10000".
    const QString placeText = place.join(QLatin1Char(' '));
    if (!placeText.isEmpty()) {
        parts.append(placeText);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace merovin
