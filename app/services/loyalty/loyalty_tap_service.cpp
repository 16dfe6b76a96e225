#include "app/services/loyalty/loyalty_tap_service.h"

#include "app/log/log_categories.h"
#include "app/models/loyalty_stamp_rule.h"
#include "app/models/loyalty_values.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"

#include <QDebug>
#include <QHash>

namespace merovin {

using firestore::Map;
using loyalty_values::integerOrText;
using loyalty_values::mapAt;
using loyalty_values::truncatedNumber;

namespace {

// Pass id to the monotonic time of its last stamp on tap.
QHash<QString, qint64>& lastStampedAt()
{
    static QHash<QString, qint64> times;
    return times;
}

LoyaltyTapResult failedResult(int collected, int capacity, QString error)
{
    LoyaltyTapResult result;
    result.status = LoyaltyTapStatus::failed;
    result.collected = collected;
    result.capacity = capacity;
    result.error = std::move(error);
    return result;
}

} // namespace

int LoyaltyTapService::currentStampsOf(const Map& pass)
{
    for (const char* key : {"collectedStamps", "stampCount"}) {
        if (const auto stamps = integerOrText(pass.find(key))) {
            return *stamps;
        }
    }
    const Map* collection = mapAt(&pass, "stampCollection");
    return truncatedNumber(collection ? collection->find("totalCollected") : nullptr).value_or(0);
}

void LoyaltyTapService::resetForTesting()
{
    lastStampedAt().clear();
}

QCoro::Task<LoyaltyTapResult> LoyaltyTapService::stampOnTap(ApplyStamp applyStamp, std::optional<QString> locationId,
                                                            std::optional<Map> pass, std::optional<QString> passId,
                                                            std::optional<Map> design,
                                                            std::optional<Map> templateRecord)
{
    const Map* designMap = design ? &*design : nullptr;
    const LoyaltyStampRule rule = LoyaltyStampRule::forTemplate(templateRecord ? &*templateRecord : nullptr, designMap);
    if (!rule.applies) {
        co_return LoyaltyTapResult{};
    }
    if (!passId || passId->isEmpty() || !pass) {
        co_return failedResult(0, 0, QStringLiteral("missing-pass"));
    }
    const QString id = *passId;
    const qint64 now = Clock::instance().monotonicMs();
    const auto last = lastStampedAt().constFind(id);
    if (last != lastStampedAt().constEnd() &&
        now - *last < std::chrono::duration_cast<std::chrono::milliseconds>(rule.cooldown).count()) {
        LoyaltyTapResult cooldown;
        cooldown.status = LoyaltyTapStatus::cooldown;
        co_return cooldown;
    }
    const int capacity = LoyaltyStampRule::capacityOf(designMap);
    const int current = currentStampsOf(*pass);
    if (capacity >= 1 && current >= capacity) {
        LoyaltyTapResult full;
        full.status = LoyaltyTapStatus::alreadyComplete;
        full.collected = current;
        full.capacity = capacity;
        full.complete = true;
        co_return full;
    }
    std::optional<StampApplyResult> applied;
    QString failure;
    try {
        // A pass read from its document carries its id only as the document's name.
        Map card = *pass;
        if (card.find("id") == nullptr) {
            card.set("id", id.toStdString());
        }
        QCoro::Task<StampApplyResult> stamping = applyStamp(
            std::move(card), *templateRecord, design, QStringLiteral("add"), rule.stampsPerTap, false, locationId);
        StampApplyResult result = co_await std::move(stamping);
        applied = std::move(result);
    } catch (const std::exception&) {
        failure = exceptionText(std::current_exception());
    }
    if (!applied) {
        qCDebug(lcMemberships).noquote() << "LoyaltyTapService: stamp failed for " + id + ": " + failure;
        qCWarning(lcError).noquote() << "Stamp on tap failed for " + id + ": " + failure;
        co_return failedResult(current, capacity, failure);
    }
    lastStampedAt().insert(id, Clock::instance().monotonicMs());
    LoyaltyTapResult stamped;
    stamped.status = LoyaltyTapStatus::stamped;
    if (applied->countersKnown) {
        stamped.collected = applied->collected;
        stamped.capacity = applied->stampCount;
        stamped.complete = applied->complete;
        stamped.claimedTiers = applied->claimedTiers;
        stamped.updatedPass = applied->pass;
    }
    co_return stamped;
}

} // namespace merovin
