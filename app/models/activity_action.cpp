/*
 * Maps activity filters to their names and event types, and decides which filters a template
 * offers. Names are converted in both directions through one table, so the two conversions agree.
 * The offered filters follow from the template's family and, for loyalty templates, from the
 * counters in its pass design.
 */
#include "app/models/activity_action.h"

#include "app/models/loyalty_counters.h"
#include "app/models/template_scope.h"

namespace merovin {

namespace {

struct ActionRow {
    ActivityAction action;
    const char* name;
};

// A new action needs a row here, or its name comes out empty and can't be read back.
constexpr ActionRow kActions[] = {
    {ActivityAction::entries, "entries"}, {ActivityAction::membership, "membership"},
    {ActivityAction::stamps, "stamps"},   {ActivityAction::points, "points"},
    {ActivityAction::rewards, "rewards"},
};

// Gives none both when the pass member is neither text nor map and when reading the design fails,
// so the caller handles a single absent case.
std::optional<firestore::Map> passLayoutOf(const TemplateRecord& record)
{
    const firestore::Value* pass = record.find("pass");
    if (pass == nullptr || !(pass->isString() || pass->isMap())) {
        return std::nullopt;
    }
    bool failed = false;
    firestore::Map design = templatePassDesign(record, &failed);
    if (failed) {
        return std::nullopt;
    }
    return design;
}

} // namespace

QString activityActionName(ActivityAction action)
{
    for (const ActionRow& row : kActions) {
        if (row.action == action) {
            return QString::fromLatin1(row.name);
        }
    }
    return {};
}

std::optional<ActivityAction> activityActionFromName(const QString& name)
{
    for (const ActionRow& row : kActions) {
        if (name == QLatin1String(row.name)) {
            return row.action;
        }
    }
    return std::nullopt;
}

std::optional<QStringList> activityTypesFor(const std::optional<ActivityAction>& action)
{
    // None means "no restriction" to the caller, which differs from an empty list of types.
    if (!action) {
        return std::nullopt;
    }
    switch (*action) {
    case ActivityAction::entries:
        return QStringList{QStringLiteral("scan")};
    case ActivityAction::membership:
        return QStringList{QStringLiteral("purchase"), QStringLiteral("renewal"),  QStringLiteral("membership"),
                           QStringLiteral("freeze"),   QStringLiteral("unfreeze"), QStringLiteral("validity")};
    case ActivityAction::stamps:
        return QStringList{QStringLiteral("stamp")};
    case ActivityAction::points:
        return QStringList{QStringLiteral("balance")};
    case ActivityAction::rewards:
        return QStringList{QStringLiteral("redeem")};
    }
    return std::nullopt;
}

QList<ActivityAction> activityActionsFor(const TemplateRecord* record)
{
    // The other two families return from the switch, so the code after it deals with loyalty
    // templates alone.
    switch (templateFamily(record)) {
    case TemplateFamily::other:
        return {ActivityAction::entries};
    case TemplateFamily::membership:
        return {ActivityAction::entries, ActivityAction::membership};
    case TemplateFamily::loyalty:
        break;
    }
    const LoyaltyCounters counters = loyaltyCountersOf(passLayoutOf(*record));
    const firestore::Value* stampFlag = record->find("useStampCollection");
    // The flag counts only as a boolean true; a text or number in its place reads as false.
    const bool templateStamps = stampFlag != nullptr && stampFlag->isBoolean() && stampFlag->asBool();
    QList<ActivityAction> actions;
    if (counters.stamps || templateStamps) {
        actions << ActivityAction::stamps;
    }
    if (counters.points) {
        actions << ActivityAction::points;
    }
    // Added unconditionally, so the list is never empty: a design that counts points but no stamps
    // gives points, rewards.
    actions << ActivityAction::rewards;
    return actions;
}

} // namespace merovin
