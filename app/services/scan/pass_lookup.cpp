/*
 * Finds the pass behind a scanned value with one or two queries supplied by the caller.
 * resolvePassByPayload cleans the value, starts the NFC branch without awaiting it, then awaits
 * the redemption query and answers at once if that finds a pass. The branch hands its answer or
 * failure over through a Completion, which is awaited only when the redemption query gave nothing.
 */
#include "app/services/scan/pass_lookup.h"

#include "platform/async/completion.h"
#include "platform/async/scope_link.h"

#include <QRegularExpression>

namespace merovin {

namespace {

using firestore::Value;

bool digitsOnly(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+$"));
    return pattern.match(value).hasMatch();
}

QString redemptionValueOf(const PassHit& hit)
{
    const Value* value = hit.data.find("redemptionValue");
    return value && value->isString() ? QString::fromStdString(value->asString()) : QString();
}

qint64 createdOf(const PassHit& hit)
{
    const Value* value = hit.data.find("created");
    if (!value) {
        return 0;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    if (value->isDouble()) {
        return static_cast<qint64>(value->asDouble());
    }
    return 0;
}

QCoro::Task<PassLookup> resolveByNfcValue(QString value, PassHitQuery byRedemptionValue, PassHitQuery byNfcValue)
{
    const std::vector<PassHit> hits = co_await byNfcValue(value);
    if (hits.empty()) {
        co_return PassLookup{};
    }
    const QString shared = redemptionValueOf(hits.front());
    for (const PassHit& hit : hits) {
        // A pass without a redemption value reads as empty here, so one with "A" beside one
        // without any is ambiguous too.
        if (redemptionValueOf(hit) != shared) {
            co_return PassLookup{std::nullopt, true};
        }
    }
    // The shared value is looked up in turn, and its first pass wins over the NFC hits; if it
    // finds none, the newest hit is taken.
    if (!shared.isEmpty()) {
        std::vector<PassHit> byRedemption = co_await byRedemptionValue(shared);
        if (!byRedemption.empty()) {
            co_return PassLookup{std::move(byRedemption.front()), false};
        }
    }
    std::size_t newest = 0;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        // The strict comparison keeps the earlier hit on a tie: created 5, 9, 9 picks the second.
        // A missing or non-numeric created counts as 0.
        if (createdOf(hits[i]) > createdOf(hits[newest])) {
            newest = i;
        }
    }
    co_return PassLookup{hits[newest], false};
}

// Runs the NFC branch to its end, whoever still waits for it.
QCoro::Task<> runNfcBranch(QString value, PassHitQuery byRedemptionValue, PassHitQuery byNfcValue,
                           Completion<PassLookup> outcome)
{
    try {
        outcome.complete(
            co_await resolveByNfcValue(std::move(value), std::move(byRedemptionValue), std::move(byNfcValue)));
    } catch (...) {
        // The failure is recorded before a cancellation is rethrown, so a caller waiting on the
        // outcome is woken in that case too.
        outcome.fail(std::current_exception());
        if (isCancellation(std::current_exception())) {
            throw;
        }
    }
}

} // namespace

QString cleanScanPayload(const QString& payload)
{
    QString cleaned = payload;
    // Removed before trimming, so that blanks in front of a trailing U+0000 are trimmed as well.
    cleaned.remove(QChar(u'\0'));
    return cleaned.trimmed();
}

QCoro::Task<PassLookup> resolvePassByPayload(QString payload, PassHitQuery byNfcValue, PassHitQuery byRedemptionValue)
{
    const QString value = cleanScanPayload(payload);
    if (value.isEmpty()) {
        co_return PassLookup{};
    }
    if (!digitsOnly(value) || value == QLatin1String("0")) {
        std::vector<PassHit> hits = co_await byRedemptionValue(value);
        co_return hits.empty() ? PassLookup{} : PassLookup{std::move(hits.front()), false};
    }
    Completion<PassLookup> nfc;
    // The task is not awaited, so both queries overlap. The branch takes its arguments by value
    // because it may outlive this call when the redemption query answers first.
    runNfcBranch(value, byRedemptionValue, byNfcValue, nfc);
    std::vector<PassHit> hits;
    std::exception_ptr redemptionFailure;
    try {
        hits = co_await byRedemptionValue(value);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // Held back for now, since the NFC branch may still find the pass.
        redemptionFailure = std::current_exception();
    }
    if (!hits.empty()) {
        co_return PassLookup{std::move(hits.front()), false};
    }
    PassLookup byNfc = co_await nfc.wait();
    // A failed redemption query cannot say "not found": only an NFC answer with a pass stands then.
    if (redemptionFailure && !byNfc.hit && !byNfc.ambiguous) {
        std::rethrow_exception(redemptionFailure);
    }
    co_return byNfc;
}

} // namespace merovin
