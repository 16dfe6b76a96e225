#pragma once

#include "app/models/membership_plan.h"

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// The field errors of the plan form (none when the text is accepted).
// A required text: blank after trimming is refused.
std::optional<QString> requiredTextError(const QString& text, const AppLocalizations& texts);
// A price: required, a plain decimal amount (0 accepted; a comma, a sign, "NaN" or "Infinity" refused).
std::optional<QString> planPriceError(const QString& text, const AppLocalizations& texts);
// A VAT rate: required, a plain decimal amount from 0 to 100.
std::optional<QString> membershipPlanVatError(const std::optional<QString>& text, const AppLocalizations& texts);
// A required whole number of at least 1 (duration, arrivals).
std::optional<QString> requiredNumberError(const QString& text, const AppLocalizations& texts);
// The optional daily entrance limit: blank, or a whole number of at least 1.
std::optional<QString> dailyLimitError(const QString& text, const AppLocalizations& texts);

// A whole number typed into a field (trimmed, optional sign); none for anything else.
std::optional<qint64> typedInteger(const QString& text);
// A plain decimal amount typed into a field (trimmed); none for anything else.
std::optional<double> typedDecimal(const QString& text);

// The names (or descriptions) by language: none without an English text; with one, the interface language's
// text and the English one ("en" alone when the interface is English).
std::optional<TextMap> localizedPlanTexts(const QString& languageCode, const QString& text, const QString& english);

// The kind text of a plan's row: the staff text, else its duration ("1 month", "10 visits in 1 month").
QString planKindText(const MembershipPlan& plan, const AppLocalizations& texts);
// The row's subtitle: the kind text, then " · " and the description when there is one.
QString planRowSubtitle(const MembershipPlan& plan, const AppLocalizations& texts);

// The form's texts of a stored plan: the price with two decimals, the VAT rate with one.
QString priceFieldText(double price);
QString vatFieldText(double vatPercentage);

} // namespace merovin
