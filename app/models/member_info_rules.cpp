/*
 * Picks and labels the extra values of a member's information rows and builds the phone number and
 * chat link for contacting the member. Labels come from the template's enrolment fields, matched
 * by id in additionalMemberFields and by type in enrolLabelOfType. The functions work on their
 * arguments alone, apart from a constant list of keys to leave out.
 */
#include "app/models/member_info_rules.h"

#include <QStringList>

namespace merovin {

namespace {

// The record's own keys and the bookkeeping the program writes itself (the plan chosen at enrolment, the language
// of the member's messages), none of them an answer of the form.
const QStringList kStandardKeys{QStringLiteral("id"),
                                QStringLiteral("name"),
                                QStringLiteral("email"),
                                QStringLiteral("phone"),
                                QStringLiteral("templateId"),
                                QStringLiteral("userId"),
                                QStringLiteral("created"),
                                QStringLiteral("updated"),
                                QStringLiteral("fieldTypes"),
                                QStringLiteral("fieldLabels"),
                                QStringLiteral("emailLower"),
                                QStringLiteral("enrolSource"),
                                QStringLiteral("membershipPlanId"),
                                QStringLiteral("membershipPlanName"),
                                QStringLiteral("preferredLanguage")};

} // namespace

std::vector<MemberInfoField> additionalMemberFields(const MemberRecord& member, const FormFieldList& enrolFields)
{
    std::vector<MemberInfoField> fields;
    for (const firestore::MapEntry& entry : member) {
        const QString key = QString::fromStdString(entry.key);
        // Keys are compared exactly, so "Email" is not a standard key and gets a row.
        if (kStandardKeys.contains(key) || entry.value.isNull() || entry.value.isMap() || entry.value.isArray()) {
            continue;
        }
        // The default label changes the first letter only: "shirtSize" becomes "ShirtSize".
        QString label = key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
        for (const FormField& field : enrolFields) {
            // An empty optional never equals a key, so a form field without an id cannot match,
            // not even an empty key.
            if (recordText(field, "id") == key) {
                if (const std::optional<QString> own = recordText(field, "label"); own && !own->isEmpty()) {
                    label = *own;
                }
                // The first field with this id ends the search even when its label is empty; the
                // default label then stays and later duplicates are not consulted.
                break;
            }
        }
        fields.push_back({key, label, entry.value});
    }
    return fields;
}

std::optional<QString> enrolLabelOfType(const FormFieldList& enrolFields, const QStringList& types)
{
    for (const FormField& field : enrolFields) {
        // `types` must hold lower-case names, because only the field's own type is lowered before
        // the comparison.
        if (types.contains(recordText(field, "type").value_or(QString()).toLower())) {
            const std::optional<QString> label = recordText(field, "label");
            // The first field of a matching type settles the answer: when its label is empty the
            // result is none, without a look at later fields.
            return label && !label->isEmpty() ? label : std::nullopt;
        }
    }
    return std::nullopt;
}

bool isEpochMillisValue(const firestore::Value& value)
{
    // The bound is exclusive, so 250 and 10^12 itself both stay ordinary numbers.
    return value.isInteger() && value.asInteger() > 1'000'000'000'000LL;
}

QString dialablePhone(const QString& phone)
{
    QString number;
    for (const QChar c : phone) {
        // Only ASCII digits pass, so digits of other scripts go the way of spaces and brackets:
        // "+12 (34) 5" becomes "+12345".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')) {
            number.append(c);
        }
    }
    return number;
}

QUrl whatsAppChatUrl(const QString& prefix, const QString& phone)
{
    QString digits;
    for (const QChar c : phone) {
        // Unlike dialablePhone this drops the "+" as well: "+12 34" becomes "1234".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    const QString base = prefix.isEmpty() ? QStringLiteral("https://wa.me") : prefix;
    // The slash is added here, so a `prefix` that ends in one would give two.
    return QUrl(base + QLatin1Char('/') + digits);
}

} // namespace merovin
