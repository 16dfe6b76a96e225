#include "app/utils/campaign_summaries.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/locale_resolution.h"
#include "app/l10n/texts/audience_texts.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/trigger_texts.h"
#include "app/models/audience_field_catalog.h"
#include "app/utils/date_formatter.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QVariant>
#include <cmath>

namespace merovin {

namespace {

std::optional<QString> textOf(const Json& object, std::string_view key)
{
    const std::optional<std::string> value = jsonString(object, key);
    return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
}

qint64 wholeOf(const Json& object, std::string_view key, qint64 fallback)
{
    const std::optional<double> value = jsonNumber(object, key);
    return value ? static_cast<qint64>(std::trunc(*value)) : fallback;
}

// A JSON value as it prints: whole numbers without a fraction, texts as they are.
QString printed(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return QStringLiteral("?");
    }
    if (value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    if (value->is_number_integer()) {
        return QString::number(value->get<qint64>());
    }
    if (value->is_number()) {
        return QString::number(value->get<double>());
    }
    return QString::fromStdString(value->dump());
}

const Json* member(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

QString numberOrUnknown(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    return value != nullptr && value->is_number() ? printed(value) : QStringLiteral("?");
}

QString sendTime(const Json& trigger)
{
    return textOf(trigger, "sendTimeLocal").value_or(QStringLiteral("09:00"));
}

QString relativeSummary(const Json& trigger, const AppLocalizations& texts)
{
    const std::optional<QString> anchor = textOf(trigger, "anchor");
    const qint64 offset = wholeOf(trigger, "offsetDays", 0);
    if (anchor == QLatin1String("birthday")) {
        if (offset == 0) {
            return texts::campaignSummaryBirthday(texts);
        }
        return offset < 0 ? texts::campaignSummaryDaysBeforeBirthday(texts, -offset)
                          : texts::campaignSummaryDaysAfterBirthday(texts, offset);
    }
    if (anchor == QLatin1String("pass_expiry")) {
        if (offset == 0) {
            return texts::campaignSummaryOnExpiry(texts);
        }
        return offset < 0 ? texts::campaignSummaryDaysBeforeExpiry(texts, -offset)
                          : texts::campaignSummaryDaysAfterExpiry(texts, offset);
    }
    return texts::campaignSummaryUnknownTrigger(texts);
}

QString recurringSummary(const Json& trigger, const AppLocalizations& texts)
{
    const std::optional<QString> freq = textOf(trigger, "freq");
    if (freq == QLatin1String("daily")) {
        return texts::campaignSummaryDaily(texts, sendTime(trigger));
    }
    if (freq == QLatin1String("weekly")) {
        const QStringList names = DateFormatter::weekdayNames(intlLocaleName(texts::localeName(texts)));
        QStringList days;
        if (const Json* list = member(trigger, "byWeekday"); list != nullptr && list->is_array()) {
            for (const Json& day : *list) {
                if (day.is_number()) {
                    days.append(names.value(static_cast<int>(std::trunc(day.get<double>()))));
                }
            }
        }
        return texts::campaignSummaryWeekly(texts, days.join(QStringLiteral(", ")), sendTime(trigger));
    }
    if (freq == QLatin1String("monthly")) {
        return texts::campaignSummaryMonthly(texts, wholeOf(trigger, "byMonthDay", 1), sendTime(trigger));
    }
    return texts::campaignSummaryUnknownTrigger(texts);
}

QString eventSummary(const Json& trigger, const AppLocalizations& texts)
{
    const std::optional<QString> event = textOf(trigger, "event");
    if (event == QLatin1String("pass_created")) {
        return texts::campaignSummaryAddedToWallet(texts);
    }
    if (event == QLatin1String("field_threshold")) {
        const Json* params = member(trigger, "params");
        const Json empty = Json::object();
        const Json& shown = params != nullptr && params->is_object() ? *params : empty;
        const qint64 value = wholeOf(shown, "value", 0);
        const std::optional<QString> field = textOf(shown, "field");
        if (field == QLatin1String("pointsBalance")) {
            return texts::campaignSummaryPointsReach(texts, value);
        }
        if (field == QLatin1String("stampCount")) {
            return texts::campaignSummaryStampsReach(texts, value);
        }
    }
    return texts::campaignSummaryUnknownTrigger(texts);
}

QString fieldClauseLabel(const Json& clause, const AppLocalizations& texts)
{
    const std::optional<QString> field = textOf(clause, "field");
    const AudienceField* entry = field ? audienceFieldNamed(*field) : nullptr;
    const AudienceFieldType type = entry ? entry->type : AudienceFieldType::number;
    const QString fieldText = audienceFieldLabel(field, texts);
    const QString opText = opLabel(textOf(clause, "op").value_or(QStringLiteral("eq")), type, texts);
    if (textOf(clause, "valueType") == QLatin1String("date_relative")) {
        const Json* value = member(clause, "value");
        const double days = value != nullptr && value->is_number() ? value->get<double>() : 0;
        const qint64 n = static_cast<qint64>(std::trunc(std::fabs(days)));
        return days < 0 ? texts::audienceClauseDaysAgo(texts, fieldText, QVariant(opText), n)
                        : texts::audienceClauseDaysFromNow(texts, fieldText, QVariant(opText), n);
    }
    return fieldText + QLatin1Char(' ') + opText + QLatin1Char(' ') + printed(member(clause, "value"));
}

} // namespace

QString triggerSummaryFromMap(const Json& trigger, const AppLocalizations& texts)
{
    const std::optional<QString> type = textOf(trigger, "type");
    if (type == QLatin1String("scheduled_once")) {
        const std::optional<QString> sendAt = textOf(trigger, "sendAt");
        const QDateTime moment = sendAt ? QDateTime::fromString(*sendAt, Qt::ISODateWithMs) : QDateTime();
        if (!moment.isValid()) {
            return texts::triggerOneTime(texts);
        }
        const QString locale = intlLocaleName(texts::localeName(texts));
        const qint64 ms = moment.toMSecsSinceEpoch();
        return texts::campaignSummaryOnce(texts, DateFormatter::formatSkeleton(ms, "MMMd", locale),
                                          DateFormatter::formatSkeleton(ms, "Hm", locale));
    }
    if (type == QLatin1String("relative_date")) {
        return relativeSummary(trigger, texts);
    }
    if (type == QLatin1String("recurring")) {
        return recurringSummary(trigger, texts);
    }
    if (type == QLatin1String("event")) {
        return eventSummary(trigger, texts);
    }
    return texts::campaignSummaryUnknownTrigger(texts);
}

QString audienceClauseLabel(const Json& clause, const AppLocalizations& texts)
{
    const std::optional<QString> type = textOf(clause, "type");
    if (!type) {
        return texts::audienceUnknownRule(texts);
    }
    if (*type == QLatin1String("all")) {
        return texts::audienceAllMembers(texts);
    }
    if (*type == QLatin1String("wallet")) {
        return texts::audienceClauseWallet(texts, QVariant(textOf(clause, "walletType").value_or(QStringLiteral("?"))));
    }
    if (*type == QLatin1String("plan")) {
        return texts::audienceClausePlan(texts, textOf(clause, "membershipPlanId").value_or(QStringLiteral("?")));
    }
    if (*type == QLatin1String("points")) {
        const QString op =
            opLabel(textOf(clause, "op").value_or(QStringLiteral("eq")), AudienceFieldType::number, texts);
        return texts::audienceClausePoints(texts, QVariant(op), numberOrUnknown(clause, "value"));
    }
    if (*type == QLatin1String("install_status")) {
        return jsonBool(clause, "installed") == true ? texts::audienceClauseInstalled(texts)
                                                     : texts::audienceClauseNotInstalled(texts);
    }
    if (*type == QLatin1String("signup_window")) {
        return texts::audienceClauseSignupWindow(texts, numberOrUnknown(clause, "days"));
    }
    if (*type == QLatin1String("expiring_window")) {
        return texts::audienceClauseExpiringWindow(texts, numberOrUnknown(clause, "days"));
    }
    if (*type == QLatin1String("field")) {
        return fieldClauseLabel(clause, texts);
    }
    return texts::audienceRuleOfType(texts, *type);
}

QStringList audienceClauseLabels(const Json& clauses, const AppLocalizations& texts)
{
    QStringList labels;
    if (!clauses.is_array()) {
        return labels;
    }
    for (const Json& clause : clauses) {
        if (clause.is_object()) {
            labels.append(audienceClauseLabel(clause, texts));
        }
    }
    return labels;
}

QString audienceSummaryFromClauses(const Json& clauses, const AppLocalizations& texts, std::optional<qint64> count)
{
    const Json list = clauses.is_array() ? clauses : Json::array();
    bool custom = false;
    for (const Json& clause : list) {
        custom = custom || (clause.is_object() && jsonString(clause, "type") == std::optional<std::string>("field"));
    }
    const QString base = list.size() == 1 && list.front().is_object()
                             ? audienceClauseLabel(list.front(), texts)
                             : texts::audienceRuleCount(texts, static_cast<qint64>(list.size()));
    if (!count) {
        return base;
    }
    return custom ? texts::audienceSummaryNotEstimated(texts, base)
                  : texts::audienceSummaryWithCount(texts, base, *count);
}

} // namespace merovin
