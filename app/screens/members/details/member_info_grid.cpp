/*
 * Turns a member record into a grid of labelled rows: phone, email, creation date, then the
 * additional fields matched with the enrolment form. It keeps no state; taps on the phone row and
 * its copy button go back to the caller through the two callbacks.
 */
#include "app/screens/members/details/member_info_grid.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/models/member_info_rules.h"
#include "app/utils/date_formatter.h"

namespace merovin {

// A number recognised as epoch milliseconds becomes a medium-format date. If formatting gives an
// empty text, the plain value is shown instead, and a value with no text form gives an empty
// string.
QString memberInfoValueText(const firestore::Value& value)
{
    if (isEpochMillisValue(value)) {
        DateFormatOptions options;
        options.useMediumFormat = true;
        const QString date = DateFormatter::formatFromMillis(DateValue(qint64(value.asInteger())), options);
        if (!date.isEmpty()) {
            return date;
        }
    }
    return valueText(&value).value_or(QString());
}

// The first three rows are left out when their value is absent or null. Both callbacks are copied
// into the phone row and called without a check, so they must not be empty.
QWidget* buildMemberInfoGrid(const MemberRecord& member, const FormFieldList& enrolFields,
                             const AppLocalizations& texts, std::function<void(const QString&)> onCall,
                             std::function<void(const QString&)> onCopy)
{
    QList<QWidget*> rows;
    const firestore::Value* phoneValue = member.find("phone");
    if (phoneValue && !phoneValue->isNull()) {
        // A phone value without a text form still gets a row, with an empty value.
        const QString phone = valueText(phoneValue).value_or(QString());
        MerovinInfoRowData data;
        // The standard fields carry the catalogue's labels: the form's own are in the language it was written in.
        data.label = texts::phone(texts);
        data.value = phone;
        data.icon = MerovinIcon::outlined(QStringLiteral("phone"));
        data.onTap = [onCall, phone] { onCall(phone); };
        auto* copy = new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("content_copy")), texts::copy(texts),
                                           [onCopy, phone] { onCopy(phone); });
        copy->setObjectName(QStringLiteral("member-phone-copy"));
        data.action = copy;
        auto* row = new MerovinInfoRow(data);
        row->setObjectName(QStringLiteral("member-phone-row"));
        rows << row;
    }
    const firestore::Value* emailValue = member.find("email");
    if (emailValue && !emailValue->isNull()) {
        MerovinInfoRowData data;
        data.label = texts::email(texts);
        data.value = valueText(emailValue).value_or(QString());
        data.icon = MerovinIcon::outlined(QStringLiteral("mail"));
        auto* row = new MerovinInfoRow(data);
        row->setObjectName(QStringLiteral("member-email-row"));
        rows << row;
    }
    const firestore::Value* created = member.find("created");
    if (created && !created->isNull()) {
        MerovinInfoRowData data;
        data.label = texts::created(texts);
        // The date may be stored as integer milliseconds or as a timestamp; both end up as
        // milliseconds. Any other type is shown as plain text. The check below asks whether a
        // number was found, not whether it is nonzero, so a stored 0 is still formatted as a date.
        std::optional<qint64> millis;
        if (created->isInteger()) {
            millis = created->asInteger();
        } else if (created->isTimestamp()) {
            millis = created->asTimestamp().toMillis();
        }
        data.value =
            millis ? DateFormatter::formatFromMillis(DateValue(*millis)) : valueText(created).value_or(QString());
        data.icon = MerovinIcon::outlined(QStringLiteral("calendar_today"));
        rows << new MerovinInfoRow(data);
    }
    for (const MemberInfoField& field : additionalMemberFields(member, enrolFields)) {
        MerovinInfoRowData data;
        data.label = field.label;
        data.value = memberInfoValueText(field.value);
        data.icon = MerovinIcon::outlined(QStringLiteral("short_text"));
        auto* row = new MerovinInfoRow(data);
        // The key makes the name distinct for each field: "birthday" gives
        // "member-field-birthday".
        row->setObjectName(QStringLiteral("member-field-") + field.key);
        rows << row;
    }
    auto* grid = new MerovinAdaptiveGrid(rows, 0);
    grid->setObjectName(QStringLiteral("member-info-grid"));
    return grid;
}

} // namespace merovin
