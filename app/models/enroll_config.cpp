/*
 * Describes the fields of a sign-up form and edits them by value. Each edit copies the
 * configuration and returns the changed copy, so the caller must keep the result. A field's type
 * drives its stored type name, its answer key and its place in the list, because new fields are
 * sorted by the order of the enum.
 */
#include "app/models/enroll_config.h"

#include "platform/json/json.h"

#include <algorithm>

namespace merovin {

QString enrollFieldTypeName(EnrollFieldType type)
{
    switch (type) {
    case EnrollFieldType::name:
        return QStringLiteral("name");
    case EnrollFieldType::email:
        return QStringLiteral("email");
    case EnrollFieldType::tel:
        return QStringLiteral("tel");
    case EnrollFieldType::bday:
        return QStringLiteral("bday");
    case EnrollFieldType::sex:
        return QStringLiteral("sex");
    case EnrollFieldType::text:
        return QStringLiteral("text");
    }
    // Reached only by a value outside the enum, which is then written as a text field.
    return QStringLiteral("text");
}

// These keys differ from the type names for three kinds: tel gives phoneNumber, bday gives
// birthday and sex gives gender. Changing one changes where new answers are stored.
QString EnrollFieldSpec::id() const
{
    switch (type) {
    case EnrollFieldType::name:
        return QStringLiteral("name");
    case EnrollFieldType::email:
        return QStringLiteral("email");
    case EnrollFieldType::tel:
        return QStringLiteral("phoneNumber");
    case EnrollFieldType::bday:
        return QStringLiteral("birthday");
    case EnrollFieldType::sex:
        return QStringLiteral("gender");
    case EnrollFieldType::text:
        break;
    }
    QString id;
    for (const QChar c : label.toLower()) {
        // Blanks, punctuation and letters outside ASCII are dropped, so "Shoe size (EU)" becomes
        // "shoesizeeu". A label with no ASCII letter, digit or underscore gives an empty id, and
        // two labels can give the same one.
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == '_')) {
            id.append(c);
        }
    }
    return id;
}

Json EnrollFieldSpec::toJson() const
{
    Json field = Json::object();
    field["label"] = label.toStdString();
    field["id"] = id().toStdString();
    field["type"] = enrollFieldTypeName(type).toStdString();
    field["required"] = required;
    // Only the name field is tied to the account name; the other types are all marked custom.
    field["fieldValue"] = type == EnrollFieldType::name ? "accountName" : "custom";
    return field;
}

EnrollConfig EnrollConfig::defaults()
{
    EnrollConfig config;
    config.fields = {
        {EnrollFieldType::name, QStringLiteral("Full name"), true, true},
        {EnrollFieldType::email, QStringLiteral("E-mail"), true, false},
        {EnrollFieldType::tel, QStringLiteral("Phone number"), false, false},
    };
    return config;
}

bool EnrollConfig::includes(EnrollFieldType type) const
{
    return std::ranges::any_of(fields, [type](const EnrollFieldSpec& field) { return field.type == type; });
}

bool EnrollConfig::requiredFor(EnrollFieldType type) const
{
    return std::ranges::any_of(fields,
                               [type](const EnrollFieldSpec& field) { return field.type == type && field.required; });
}

// The locked flag is not looked at here; it guards against removal in toggleField only.
EnrollConfig EnrollConfig::setRequired(EnrollFieldType type, bool required) const
{
    EnrollConfig copy = *this;
    for (EnrollFieldSpec& field : copy.fields) {
        if (field.type == type) {
            field.required = required;
        }
    }
    return copy;
}

EnrollConfig EnrollConfig::toggleField(EnrollFieldType type, const QString& label) const
{
    EnrollConfig copy = *this;
    if (includes(type)) {
        // One locked field of the type protects all fields of that type, and the copy goes back
        // unchanged.
        const bool locked = std::ranges::any_of(
            fields, [type](const EnrollFieldSpec& field) { return field.type == type && field.locked; });
        if (!locked) {
            std::erase_if(copy.fields, [type](const EnrollFieldSpec& field) { return field.type == type; });
        }
        return copy;
    }
    copy.fields.push_back({type, label, false, false});
    // Sorts by enum position, so adding email to name and tel gives name, email, tel. The sort is
    // stable, so several fields of one type keep their relative order; reordering the enum would
    // reorder forms.
    std::ranges::stable_sort(copy.fields, {},
                             [](const EnrollFieldSpec& field) { return static_cast<int>(field.type); });
    return copy;
}

} // namespace merovin
