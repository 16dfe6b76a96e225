#pragma once

#include "app/models/pass_validation_result.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace merovin {

class AppLocalizations;

// Which loyalty counters a card shows and changes.
struct LoyaltyFigures {
    bool points = false;
    bool stamps = false;
    bool any() const { return points || stamps; }
    bool operator==(const LoyaltyFigures&) const = default;
};

// A reward tier between the first stamp and the full card.
struct IntermediateRewardTier {
    QString badgeText;
    QString description;
    int threshold = 0;
    bool operator==(const IntermediateRewardTier&) const = default;
};

// Pure loyalty rules over a pass record, its template record and the template's pass design; missing
// data falls back to defaults and never fails.
namespace loyalty_figures {

LoyaltyFigures loyaltyCountersOf(const firestore::Map* design);
// A header, top-row or row field of the design is bound to the balance.
bool bindsBalance(const firestore::Map& design);
LoyaltyFigures scanLoyaltyFigures(const firestore::Map* pass, const firestore::Map* design);
// No figures for a non-loyalty template or a pass with an arrivals limit.
LoyaltyFigures memberPassLoyaltyActions(const firestore::Map* pass, const firestore::Map* design,
                                        const firestore::Map* templateRecord);
LoyaltyFigures scanLoyaltyActions(bool valid, const firestore::Map* pass, const firestore::Map* design);

// The stamps row, then the points row, as the figures say; none without a design.
std::vector<DetailRow> loyaltyDetailRows(const AppLocalizations& texts, const firestore::Map* pass,
                                         const firestore::Map* design);
bool isLoyaltyDetailKey(const QString& fieldKey);

// The design's stampCount, 5 when absent.
int stampCapacityOf(const firestore::Map* design);
// The design's stamp picture, stamp.preview, when it is a text that is not blank.
std::optional<QString> stampImageUrlOf(const firestore::Map* design);
// stampCollection.totalCollected, else collectedStamps, else 0.
int collectedStampsOf(const firestore::Map* pass);
// The numeric elements of stampCollection.claimedTiers, truncated.
std::set<int> claimedTiersOf(const firestore::Map* pass);
// The tiers below the full card, ascending; none when the design has fewer than two tiers.
std::vector<IntermediateRewardTier> intermediateRewardTiers(const firestore::Map* design);

// templateFields.balance as a number, 0 when absent or unreadable.
double pointsBalanceOf(const firestore::Map* pass);
// Never negative; a subtraction is capped at the balance.
double pointsAmountToSend(double amount, double balance, const QString& operation);
firestore::Map passWithBalance(const firestore::Map& pass, double balance);

} // namespace loyalty_figures

} // namespace merovin
