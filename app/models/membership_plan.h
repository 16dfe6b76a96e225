#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif
#include "platform/errors/error.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <string>

namespace merovin {

enum class MembershipType { timeOnly, timeWithQuantity, employee };
enum class DurationUnit { day, week, month, year };
enum class StripeBillingType { oneTime, recurring };

// Bare member names as documents store them; an unknown or missing name reads as timeOnly, month and
// oneTime.
QString membershipTypeName(MembershipType type);
QString durationUnitName(DurationUnit unit);
QString stripeBillingTypeName(StripeBillingType type);
MembershipType membershipTypeFromName(const std::optional<QString>& name);
DurationUnit durationUnitFromName(const std::optional<QString>& name);
StripeBillingType stripeBillingTypeFromName(const std::optional<QString>& name);

using TextMap = std::map<QString, QString>;
using PriceIdsByAccount = std::map<QString, TextMap>;

// The fields copyWith may replace; an unset field keeps the plan's value.
struct MembershipPlanChanges {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<MembershipType> type;
    std::optional<qint64> duration;
    std::optional<DurationUnit> durationUnit;
    std::optional<qint64> quantity;
    std::optional<double> price;
    std::optional<qint64> dailyEntranceLimit;
    std::optional<qint64> updatedMs;
    std::optional<QString> stripeTestPriceId;
    std::optional<QString> stripeLivePriceId;
    std::optional<PriceIdsByAccount> stripePriceIds;
    std::optional<bool> isPublic;
    std::optional<StripeBillingType> stripeBillingType;
    std::optional<double> vatPercentage;
    std::optional<bool> priceIncludesVat;
    std::optional<bool> requiresVerification;
    std::optional<TextMap> localizedNames;
    std::optional<TextMap> localizedDescriptions;
};

// One membership plan of the business (a document of membership_plans). Immutable; equal by id.
struct MembershipPlan {
    QString id;
    QString name;
    QString description;
    MembershipType type = MembershipType::timeOnly;
    qint64 duration = 1;
    DurationUnit durationUnit = DurationUnit::month;
    std::optional<qint64> quantity;
    double price = 0.0;
    std::optional<qint64> dailyEntranceLimit;
    qint64 createdMs = 0;
    std::optional<qint64> updatedMs;
    bool isActive = true;
    QString userId;
    QString templateId;
    std::optional<QString> stripePriceId;
    std::optional<QString> stripeTestPriceId;
    std::optional<QString> stripeLivePriceId;
    std::optional<PriceIdsByAccount> stripePriceIds;
    bool isPublic = true;
    StripeBillingType stripeBillingType = StripeBillingType::oneTime;
    double vatPercentage = 25.0;
    bool priceIncludesVat = true;
    bool requiresVerification = false;
    std::optional<TextMap> localizedNames;
    std::optional<TextMap> localizedDescriptions;

    // Reads a document's fields with the documented defaults; throws DocumentFormatError for a value of the
    // wrong kind or a time outside the representable range.
    static MembershipPlan fromFirestore(const firestore::Map& data, const QString& documentId);
    // The document as stored (the id is not a field).
    firestore::Map toFirestore() const;
    MembershipPlan copyWith(const MembershipPlanChanges& changes) const;

    // The expiry of a pass issued at `start` (now when none), in the process-wide local zone.
    QDateTime calculateExpirationDate(const std::optional<QDateTime>& start = std::nullopt) const;
    // The same expiry, moved to 23:59:59.999 of its local day when the account ends memberships at the end
    // of their last day (`endOfDay`).
    QDateTime calculateExpirationDate(const std::optional<QDateTime>& start, bool endOfDay) const;

    bool operator==(const MembershipPlan& other) const { return id == other.id; }
};

} // namespace merovin
