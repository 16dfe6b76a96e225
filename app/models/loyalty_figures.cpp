/*
 * Works out which loyalty counters a pass has and the figures shown or sent for them. The
 * eligibility functions narrow down to scanLoyaltyFigures, which lets the design decide for stamp
 * cards and the pass's own balance decide for others. Stamp progress prefers the pass's
 * stampCollection, then older-looking flat or design values, then a fixed default. Nothing here
 * changes its input: passWithBalance returns an altered copy.
 */
#include "app/models/loyalty_figures.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/models/loyalty_values.h"

#include <algorithm>
#include <cmath>

namespace merovin::loyalty_figures {

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace loyalty_values;

namespace {

bool isBalanceField(const Value& field)
{
    if (!field.isMap()) {
        return false;
    }
    for (const char* key : {"fieldValue", "id"}) {
        const Value* value = field.asMap().find(key);
        if (value && value->isString() && value->asString() == "balance") {
            return true;
        }
    }
    return false;
}

bool listHoldsBalanceField(const Value* list)
{
    return list && list->isArray() && std::ranges::any_of(list->asArray(), isBalanceField);
}

// A stored null counts as no balance. The returned pointer refers into the pass and is valid only
// while that pass lives unchanged.
const Value* balanceValue(const Map* pass)
{
    const Map* fields = mapAt(pass, "templateFields");
    const Value* balance = fields ? fields->find("balance") : nullptr;
    return balance && !balance->isNull() ? balance : nullptr;
}

DetailRow detailRow(const QString& label, const QString& value, const char* fieldKey)
{
    DetailRow row;
    row.set("label", label.toStdString());
    row.set("value", value.toStdString());
    row.set("fieldKey", fieldKey);
    return row;
}

// Collected and total fall back separately: a pass with just collectedStamps 3 and a design with
// stampCount 8 show "3 / 8". With neither source the row reads "0 / 5".
DetailRow stampsRow(const Map* design, const Map* pass, const AppLocalizations& texts)
{
    const Map* collection = mapAt(pass, "stampCollection");
    const int collected = truncatedNumber(collection ? collection->find("totalCollected") : nullptr)
                              .value_or(truncatedNumber(pass ? pass->find("collectedStamps") : nullptr).value_or(0));
    const int total = truncatedNumber(collection ? collection->find("totalStamps") : nullptr)
                          .value_or(truncatedNumber(design ? design->find("stampCount") : nullptr).value_or(5));
    return detailRow(texts::stamps(texts), QStringLiteral("%1 / %2").arg(collected).arg(total), "loyaltyStamps");
}

} // namespace

// The design is dereferenced only when its stamp flag was found, so a null design ends as points
// without stamps.
LoyaltyFigures loyaltyCountersOf(const Map* design)
{
    const Value* stamps = design ? design->find("useStampCollection") : nullptr;
    const bool stampDesign = stamps && stamps->isBoolean() && stamps->asBool();
    return {.points = stampDesign ? bindsBalance(*design) : true, .stamps = stampDesign};
}

// Each place has its own shape: header is one field, topRow a list of fields and rows a list of
// such lists.
bool bindsBalance(const Map& design)
{
    if (const Value* header = design.find("header"); header && isBalanceField(*header)) {
        return true;
    }
    if (listHoldsBalanceField(design.find("topRow"))) {
        return true;
    }
    const Value* rows = design.find("rows");
    return rows && rows->isArray() &&
           std::ranges::any_of(rows->asArray(), [](const Value& row) { return listHoldsBalanceField(&row); });
}

LoyaltyFigures scanLoyaltyFigures(const Map* pass, const Map* design)
{
    const LoyaltyFigures counters = loyaltyCountersOf(design);
    if (counters.stamps) {
        return counters;
    }
    // Without stamps the design's points answer is replaced by what the pass holds. A balance of 0
    // still counts, since only a missing or null one is excluded.
    return {.points = balanceValue(pass) != nullptr, .stamps = false};
}

LoyaltyFigures memberPassLoyaltyActions(const Map* pass, const Map* design, const Map* templateRecord)
{
    const Value* type = templateRecord ? templateRecord->find("type") : nullptr;
    if (!type || !type->isString() || type->asString() != "loyalty") {
        return {};
    }
    const Map* custom = mapAt(pass, "customFields");
    const QString arrivals = textForm(custom ? custom->find("membershipMaxArrivals") : nullptr).value_or(QString());
    // Empty, "-" and "0" all mean no arrivals limit. A value such as "10" is a limit and switches
    // the loyalty figures off.
    if (!arrivals.isEmpty() && arrivals != QLatin1String("-") && arrivals != QLatin1String("0")) {
        return {};
    }
    return scanLoyaltyFigures(pass, design);
}

LoyaltyFigures scanLoyaltyActions(bool valid, const Map* pass, const Map* design)
{
    return valid ? scanLoyaltyFigures(pass, design) : LoyaltyFigures{};
}

std::vector<DetailRow> loyaltyDetailRows(const AppLocalizations& texts, const Map* pass, const Map* design)
{
    std::vector<DetailRow> rows;
    // Needed because scanLoyaltyFigures accepts a null design and would report points for a pass
    // with a balance.
    if (!design) {
        return rows;
    }
    const LoyaltyFigures figures = scanLoyaltyFigures(pass, design);
    if (figures.stamps) {
        rows.push_back(stampsRow(design, pass, texts));
    }
    if (figures.points) {
        // A stamp design can bind the balance while the pass has none yet; the row then shows "0".
        rows.push_back(detailRow(texts::points(texts), textForm(balanceValue(pass)).value_or(QStringLiteral("0")),
                                 "loyaltyPoints"));
    }
    return rows;
}

// Must match the field keys that loyaltyDetailRows gives its rows.
bool isLoyaltyDetailKey(const QString& fieldKey)
{
    return fieldKey == QLatin1String("loyaltyStamps") || fieldKey == QLatin1String("loyaltyPoints");
}

int stampCapacityOf(const Map* design)
{
    return truncatedNumber(design ? design->find("stampCount") : nullptr).value_or(5);
}

std::optional<QString> stampImageUrlOf(const Map* design)
{
    const Map* stamp = mapAt(design, "stamp");
    const firestore::Value* preview = stamp ? stamp->find("preview") : nullptr;
    if (preview == nullptr || !preview->isString()) {
        return std::nullopt;
    }
    const QString url = QString::fromStdString(preview->asString());
    // Trimming serves only the blank test; the url is returned as stored.
    return url.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(url);
}

int collectedStampsOf(const Map* pass)
{
    const Map* collection = mapAt(pass, "stampCollection");
    if (const auto total = truncatedNumber(collection ? collection->find("totalCollected") : nullptr)) {
        return *total;
    }
    return truncatedNumber(pass ? pass->find("collectedStamps") : nullptr).value_or(0);
}

// Being a set, the result merges equal thresholds after truncation: 5, 5.9 and 10 give 5 and 10.
std::set<int> claimedTiersOf(const Map* pass)
{
    std::set<int> claimed;
    const Map* collection = mapAt(pass, "stampCollection");
    const Value* tiers = collection ? collection->find("claimedTiers") : nullptr;
    if (tiers && tiers->isArray()) {
        for (const Value& tier : tiers->asArray()) {
            if (const auto threshold = truncatedNumber(&tier)) {
                claimed.insert(*threshold);
            }
        }
    }
    return claimed;
}

std::vector<IntermediateRewardTier> intermediateRewardTiers(const Map* design)
{
    std::vector<IntermediateRewardTier> tiers;
    const Value* list = design ? design->find("rewardTiers") : nullptr;
    if (!list || !list->isArray()) {
        return tiers;
    }
    for (const Value& element : list->asArray()) {
        if (!element.isMap()) {
            continue;
        }
        const Map& tier = element.asMap();
        const auto threshold = truncatedNumber(tier.find("threshold"));
        // A tier without a numeric threshold is skipped and so does not count toward the two
        // needed below.
        if (!threshold) {
            continue;
        }
        tiers.push_back({.badgeText = textForm(tier.find("badgeText")).value_or(QString()),
                         .description = textForm(tier.find("rewardDescription")).value_or(QString()),
                         .threshold = *threshold});
    }
    // Counted before the full-card tier is removed. With capacity 10, tiers 10 and 5 leave 5,
    // whereas a lone tier 5 gives none; counting afterwards would lose the first case as well.
    if (tiers.size() < 2) {
        return {};
    }
    const int capacity = stampCapacityOf(design);
    std::erase_if(tiers, [capacity](const IntermediateRewardTier& tier) { return tier.threshold == capacity; });
    // Tiers with equal thresholds keep the design's order.
    std::ranges::stable_sort(tiers, {}, &IntermediateRewardTier::threshold);
    return tiers;
}

double pointsBalanceOf(const Map* pass)
{
    // Going through the text form lets a balance stored as text be read like one stored as a
    // number.
    return parseNumber(textForm(balanceValue(pass)).value_or(QStringLiteral("0"))).value_or(0);
}

// Subtracting 50 from a balance of 30 sends 30, while another operation with 50 sends 50. A
// negative amount becomes 0 whatever the operation.
double pointsAmountToSend(double amount, double balance, const QString& operation)
{
    if (amount < 0) {
        return 0;
    }
    if (operation == QLatin1String("subtract") && amount > balance) {
        return balance;
    }
    return amount;
}

Map passWithBalance(const Map& pass, double balance)
{
    Map copy = pass;
    const Map* fields = mapAt(&pass, "templateFields");
    // Starts from the existing fields so the others survive; a pass without templateFields gets a
    // map with just the balance.
    Map updated = fields ? *fields : Map();
    // Whole balances are stored as integers: 25.0 becomes 25, while 25.5 stays a double. The bound
    // keeps the cast within int64_t and in the range where doubles hold whole numbers exactly; NaN
    // fails the comparison and takes the other branch.
    if (std::abs(balance) < 1e15 && balance == std::trunc(balance)) {
        updated.set("balance", static_cast<int64_t>(balance));
    } else {
        updated.set("balance", balance);
    }
    copy.set("templateFields", std::move(updated));
    return copy;
}

} // namespace merovin::loyalty_figures
