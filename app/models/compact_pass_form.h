#pragma once

#include "app/models/membership_plan.h"
#include "app/models/template_record.h"

#include <QDate>
#include <QString>
#include <optional>

namespace merovin {

// What the compact create sheet reads of a template and its member.
struct CompactPassTemplateFacts {
    QString templateId;                   // the template's id, else the member's templateId
    std::optional<firestore::Map> design; // `pass` as a JSON object text or a map; none otherwise
    bool isLoyalty = false;
    bool usesStamps = false;
    bool usesPoints = false;
    int stampTotal = 5;                   // the design's stampCount cut to a whole number, 5 without one
    std::optional<QString> stampImageUrl; // stamp.preview when not blank
    QString defaultLocale = QStringLiteral("hr");
};

CompactPassTemplateFacts compactPassTemplateFacts(const TemplateRecord& templateRecord, const firestore::Map& member);

// The pass options the form section reports.
struct PassFormValue {
    std::optional<MembershipPlan> plan;
    QString locale;
    std::optional<int> startingStamps;
    std::optional<double> startingPoints;
};

// The trimmed e-mail is something, "@", something, ".", something, without blanks.
bool compactEmailValid(const std::optional<QString>& email);
// At least 6 of the digits 0 to 9 once everything else is dropped.
bool compactPhoneValid(const std::optional<QString>& phone);

// Tapping tile `index` fills up to it, or empties it when it was the last filled one.
int startingStampsAfterTap(int index, int current);
// The trimmed text as a number; 0 when empty or unreadable.
double startingPointsValue(const QString& text);
// Keeps the characters 0-9 and "." only.
QString startingPointsFilter(const QString& text);
// "5.3.2025." for 5 March 2025.
QString passFormExpiryDate(const QDate& date);

} // namespace merovin
