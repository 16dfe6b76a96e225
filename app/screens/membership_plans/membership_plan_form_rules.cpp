/*
 * Checks the texts typed into the plan form and converts between plan values and the texts shown
 * for them. Each validator returns the message to display, or nullopt when the text is accepted,
 * and tests for blank first so that an empty field gets its own answer. Numbers go through
 * typedInteger() and typedDecimal(), which keep parsing strict in one place. The functions hold no
 * changing state and can be called in any order.
 */
#include "app/screens/membership_plans/membership_plan_form_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/employee_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/vat_texts.h"
#include "app/models/price_cents.h"
#include "app/widgets/expiration_selector/expiration_rules.h"

#include <QRegularExpression>
#include <cmath>

namespace merovin {

std::optional<QString> requiredTextError(const QString& text, const AppLocalizations& texts)
{
    return text.trimmed().isEmpty() ? std::optional<QString>(texts::fieldRequired(texts)) : std::nullopt;
}

std::optional<QString> planPriceError(const QString& text, const AppLocalizations& texts)
{
    if (text.trimmed().isEmpty()) {
        return texts::fieldRequired(texts);
    }
    return typedDecimal(text) ? std::nullopt : std::optional<QString>(texts::invalidNumber(texts));
}

std::optional<QString> membershipPlanVatError(const std::optional<QString>& text, const AppLocalizations& texts)
{
    if (!text || text->trimmed().isEmpty()) {
        return texts::fieldRequired(texts);
    }
    const std::optional<double> rate = typedDecimal(*text);
    // Both ends are accepted: "0" and "100" pass, while "100.1" and "abc" get the same range
    // message.
    if (!rate || *rate < 0 || *rate > 100) {
        return texts::vatRangeError(texts);
    }
    return std::nullopt;
}

std::optional<QString> requiredNumberError(const QString& text, const AppLocalizations& texts)
{
    if (text.trimmed().isEmpty()) {
        return texts::fieldRequired(texts);
    }
    const std::optional<qint64> number = typedInteger(text);
    // "0", "-3" and "2.5" are refused as invalid numbers; "+5" passes, because typedInteger()
    // allows a sign.
    return number && *number >= 1 ? std::nullopt : std::optional<QString>(texts::invalidNumber(texts));
}

std::optional<QString> dailyLimitError(const QString& text, const AppLocalizations& texts)
{
    // Blank means no limit, the one difference from requiredNumberError().
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<qint64> number = typedInteger(text);
    return number && *number >= 1 ? std::nullopt : std::optional<QString>(texts::invalidNumber(texts));
}

std::optional<qint64> typedInteger(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The pattern does not bound the length, so ok catches digits beyond 64 bits:
    // "9223372036854775808" gives none instead of a wrong number.
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> typedDecimal(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!isPlainDecimal(trimmed)) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<TextMap> localizedPlanTexts(const QString& languageCode, const QString& text, const QString& english)
{
    // No map at all, even when the other text is filled in; entryOf() in the form reads that back
    // as a blank English field.
    if (english.isEmpty()) {
        return std::nullopt;
    }
    TextMap texts;
    texts[languageCode] = text;
    // With the interface in English the English text wins the one key.
    texts[QStringLiteral("en")] = english;
    return texts;
}

QString planKindText(const MembershipPlan& plan, const AppLocalizations& texts)
{
    // Tested first, since an employee plan shows a fixed text whatever duration it carries.
    if (plan.type == MembershipType::employee) {
        return texts::employeePlanDisplayText(texts);
    }
    const QString terms = planTermsText(plan, texts);
    if (!terms.isEmpty()) {
        return terms;
    }
    // Arrivals without a quantity: the period alone.
    return planDurationText(plan.durationUnit, plan.duration, texts);
}

QString planRowSubtitle(const MembershipPlan& plan, const AppLocalizations& texts)
{
    const QString kind = planKindText(plan, texts);
    return plan.description.isEmpty() ? kind : kind + QStringLiteral(" · ") + plan.description;
}

QString priceFieldText(double price)
{
    // QString::number() writes a point in any locale, so the field does not open with a decimal
    // comma, which the price check refuses.
    return QString::number(price, 'f', 2);
}

QString vatFieldText(double vatPercentage)
{
    return QString::number(vatPercentage, 'f', 1);
}

} // namespace merovin
