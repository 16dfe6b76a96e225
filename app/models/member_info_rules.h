#pragma once

#include "app/models/member_record.h"

#include <QString>
#include <QUrl>
#include <vector>

namespace merovin {

// One extra row of the member information: the label and the stored value.
struct MemberInfoField {
    QString key;
    QString label;
    firestore::Value value;
};

// The member's fields beyond the standard ones, in stored order, without nulls, maps and lists; labelled
// by the enrolment field of the same id, else by the key with its first letter upper-cased.
std::vector<MemberInfoField> additionalMemberFields(const MemberRecord& member, const FormFieldList& enrolFields);
// The label of the first enrolment field of one of these types (any case), when it has one.
std::optional<QString> enrolLabelOfType(const FormFieldList& enrolFields, const QStringList& types);
// A value taken for epoch milliseconds in the information rows: an integer above 10^12.
bool isEpochMillisValue(const firestore::Value& value);
// The number a phone row dials: "+" and the digits of the phone, in order.
QString dialablePhone(const QString& phone);
// The chat link of a phone: `prefix` (none: https://wa.me), "/" and the phone's digits alone.
QUrl whatsAppChatUrl(const QString& prefix, const QString& phone);

} // namespace merovin
