/*
 * Moves the two validity dates in a pass's customFields to start or end a freeze. A freeze has no
 * flag of its own here: a pass counts as frozen while its validFrom lies after today. Both
 * directions take the same path: read the whole customFields from the server, work out new dates,
 * send the full map to the pass API, then write the same map into the document. The order matters,
 * because a refusal by the API ends the run with the document untouched, while a failed write
 * after it only yields a notice. Cancellation passes through unwrapped.
 */
#include "app/services/passes/pass_freezing_service.h"

#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/membership_expiration.h"
#include "app/models/pass_dates.h"
#include "app/models/pass_freeze_rules.h"
#include "app/models/pass_status.h"
#include "app/services/memberships/membership_settings_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <QDebug>
#include <functional>

namespace merovin {

namespace {

// Elapsed time in milliseconds: a day is always 24 hours here, even where a clock change makes the
// local calendar day shorter or longer.
constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;

// The cause keeps the first exception attached to the error that carries the user's text.
Error failureFrom(const QString& text, std::exception_ptr cause)
{
    return Error({"passes", "unfreeze-failed"}, UserText{text.toStdString()}, std::move(cause));
}

// The one-argument form fits the std::function through which the shared helpers raise their
// caller's own kind of failure.
Error failure(const QString& text)
{
    return failureFrom(text, nullptr);
}

} // namespace

// Pure calculation: the clock, the zone and the end-of-day choice come in as arguments, so the
// same input gives the same dates.
UnfreezeDates unfreezeDates(const QDateTime& validFrom, const QDateTime& validUntil, qint64 nowMs, bool endOfDay,
                            const LocalZone& zone)
{
    const qint64 remainingHours = (validFrom.toMSecsSinceEpoch() - nowMs) / kHourMs; // cut towards zero
    // Adding 23 before dividing rounds up: with 49 h 30 min left, 49 whole hours give (49 + 23) /
    // 24 = 3 days, while exactly 48 hours give 71 / 24 = 2. With 40 minutes left, or a validFrom
    // already past, the count is below 1 and nothing is deducted.
    const qint64 days = remainingHours >= 1 ? (remainingHours + 23) / 24 : 0;
    UnfreezeDates dates;
    dates.deductedDays = days;
    dates.validUntil = zone.toLocal(validUntil.toMSecsSinceEpoch() - days * kDayMs);
    // Comes after the deduction, so the end of day is taken on the new last day and not on the old
    // one.
    if (endOfDay) {
        dates.validUntil = endOfLocalDay(dates.validUntil, zone);
    }
    // Today's midnight, not the present moment: validFrom no longer lies after today, which is
    // what ends the frozen state.
    dates.validFrom = zone.startOfDay(zone.calendarDay(nowMs));
    return dates;
}

// Compares by calendar day: a validFrom of tomorrow 00:00 means frozen at any hour of today, while
// one later today does not.
bool PassFreezingService::isPassCurrentlyFrozen(const firestore::Map& pass)
{
    const LocalZone& zone = LocalZone::current();
    return isPassFrozenOn(pass, zone.calendarDay(Clock::instance().nowMs()), zone);
}

std::optional<QDateTime> PassFreezingService::getFreezeEndDate(const firestore::Map& pass)
{
    return passFreezeEndDate(pass, LocalZone::current());
}

namespace {

// The pass's stored customFields, read fresh from the server; throws the given failure kind.
QCoro::Task<firestore::Map> storedCustomFields(firestore::DocumentReference ref, const AppLocalizations* texts,
                                               std::function<Error(const QString&)> fail)
{
    // The map read here is later written back whole, so a stale cached copy would overwrite newer
    // values of other fields.
    const firestore::DocumentSnapshot pass = co_await ref.get(firestore::Source::server);
    if (!pass.exists()) {
        throw fail(texts->scannerPassNotFound());
    }
    // Missing customFields, or a value that is not a map, give an empty map. The callers' key
    // checks then turn that into their own failure text.
    const firestore::Value* stored = pass.data().find("customFields");
    co_return stored && stored->isMap() ? stored->asMap() : firestore::Map();
}

// Sends the pass's whole customFields with the two new dates and the hint, then writes the same map into the
// document. Once the pass API took them the change is made: a failed write is answered as the notice for the
// user, not raised.
QCoro::Task<std::optional<QString>> sendFreezeDates(PassUpdateAccess access, firestore::DocumentReference ref,
                                                    QString passId, firestore::Map custom, FreezeDates dates,
                                                    QString hint, std::function<Error(const QString&)> fail)
{
    // custom is this coroutine's own copy. Only the two dates are replaced; the other entries
    // stay, because the document update replaces the customFields field as a whole.
    custom.set("validFrom", DateFormatter::formatDateTimeWithLocalTimezone(dates.validFrom).toStdString());
    custom.set("validUntil", DateFormatter::formatDateTimeWithLocalTimezone(dates.validUntil).toStdString());
    Json body = Json::object();
    body["id"] = passId.toStdString();
    body["customFields"] = plainJsonOf(custom);
    body["activityHint"] = hint.toStdString();
    QCoro::Task<HttpResponse> patching = CardScanningService::sendPassPatch(std::move(body), access.client);
    const HttpResponse response = co_await std::move(patching);
    // Any status but 200, other success codes included, counts as a refusal and throws before the
    // document is written. The answer's body goes into the failure text.
    if (response.status != 200) {
        throw fail(access.texts->failedToUpdatePass(QString::fromUtf8(response.body)));
    }
    firestore::Map update;
    update.set("customFields", custom);
    update.set("updated", int64_t(Clock::instance().nowMs()));
    std::optional<QString> notice;
    try {
        QCoro::Task<> writing = ref.update(update);
        co_await std::move(writing);
    } catch (const std::exception&) {
        // A cancelled write is no failed write: it is rethrown, so the caller gets no notice
        // although the API has already taken the dates.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCWarning(lcError).noquote() << "PassFreezingService: the pass API took the" << hint << "of" << passId
                                     << "but the document write failed:" << exceptionText(std::current_exception());
        // Raising an error here would tell the user that the change failed, though the pass API
        // has it.
        notice = access.texts->passDatesNotSavedHere(friendlyErrorMessage(std::current_exception()));
    }
    co_return notice;
}

} // namespace

QCoro::Task<std::optional<QString>> PassFreezingService::freezePass(PassUpdateAccess access, qint64 days,
                                                                    QString passId, qint64 startMs)
{
    const AppLocalizations* texts = access.texts;
    // The default cause lets the same lambda raise a first failure, serve the helpers as a
    // one-argument function, and wrap a caught exception at the end.
    const auto fail = [](const QString& text, std::exception_ptr cause = nullptr) {
        return Error({"passes", "freeze-failed"}, UserText{text.toStdString()}, std::move(cause));
    };
    std::optional<QString> notice;
    try {
        // Has to come first: the helpers use the texts, client and database without checking them
        // again. The fixed English text serves only when there is no catalogue.
        if (!access.client || !texts || !access.db) {
            throw fail(texts ? texts->apiKeyMissing() : QStringLiteral("API key not available"));
        }
        const firestore::DocumentReference ref = access.db->collection("passes").doc(passId.toStdString());
        QCoro::Task<firestore::Map> reading = storedCustomFields(ref, texts, fail);
        const firestore::Map custom = co_await std::move(reading);
        // A missing key and an unreadable date get different texts: this one says the pass has no
        // expiry, the check below that the format is invalid.
        if (!custom.contains("validUntil")) {
            throw fail(texts->passHasNoExpiry());
        }
        // A frozen pass may be frozen again: the new freeze ends later and its days are added once more.
        const LocalZone& zone = LocalZone::current();
        const std::optional<QDateTime> validUntil = readPassUpdateDate(custom.find("validUntil"), zone);
        if (!validUntil) {
            throw fail(texts->invalidFormat());
        }
        // The account's choice is read before anything is sent, so a failure here leaves both the
        // pass API and the document unchanged.
        QCoro::Task<bool> choosing = MembershipSettingsService::getNormalizeExpirationToEndOfDay(access.clients);
        const bool endOfDay = co_await std::move(choosing);
        const FreezeDates dates = freezeDates(*validUntil, days, startMs, endOfDay, zone);
        QCoro::Task<std::optional<QString>> sending =
            sendFreezeDates(access, ref, passId, custom, dates, QStringLiteral("freeze"), fail);
        notice = co_await std::move(sending);
        qCDebug(lcPasses).noquote() << "PassFreezingService: pass" << passId << "frozen until"
                                    << DateFormatter::formatDateTimeWithLocalTimezone(dates.validFrom) << "for" << days
                                    << "days";
    } catch (const std::exception&) {
        const std::exception_ptr error = std::current_exception();
        // Cancellation keeps its own type, so callers can tell it from a freeze that failed.
        if (isCancellation(error)) {
            throw;
        }
        qCDebug(lcPasses).noquote() << "Error freezing pass:" << exceptionText(error);
        // Failures thrown above also land here, so their text ends up inside the general freezing
        // message and the original stays attached as the cause.
        const QString friendly = friendlyErrorMessage(error);
        throw fail(texts ? texts->errorFreezingPass(friendly) : friendly, error);
    }
    co_return notice;
}

// Follows freezePass, but needs both stored dates, since the days to give back are measured from
// validFrom and taken off validUntil. It does not ask first whether the pass is frozen: with a
// validFrom in the past, no days are deducted and validFrom moves to today.
QCoro::Task<std::optional<QString>> PassFreezingService::unfreezePass(PassUpdateAccess access, QString passId)
{
    const AppLocalizations* texts = access.texts;
    std::optional<QString> notice;
    try {
        if (!access.client || !texts || !access.db) {
            throw failure(texts ? texts->apiKeyMissing() : QStringLiteral("API key not available"));
        }
        const firestore::DocumentReference ref = access.db->collection("passes").doc(passId.toStdString());
        QCoro::Task<firestore::Map> reading = storedCustomFields(ref, texts, failure);
        const firestore::Map custom = co_await std::move(reading);
        if (!custom.contains("validFrom")) {
            throw failure(texts->passHasNoStartDate());
        }
        if (!custom.contains("validUntil")) {
            throw failure(texts->passHasNoExpiry());
        }
        const LocalZone& zone = LocalZone::current();
        const std::optional<QDateTime> validFrom = readPassUpdateDate(custom.find("validFrom"), zone);
        const std::optional<QDateTime> validUntil = readPassUpdateDate(custom.find("validUntil"), zone);
        if (!validFrom || !validUntil) {
            throw failure(texts->invalidFormat());
        }
        // Taken once, before the wait for the setting, so the time spent waiting does not shorten
        // the remaining freeze.
        const qint64 now = Clock::instance().nowMs();
        QCoro::Task<bool> choosing = MembershipSettingsService::getNormalizeExpirationToEndOfDay(access.clients);
        const bool endOfDay = co_await std::move(choosing);
        const UnfreezeDates dates = unfreezeDates(*validFrom, *validUntil, now, endOfDay, zone);
        // The shared sender takes only the two dates; deductedDays stays behind for the log line.
        const FreezeDates sent{dates.validFrom, dates.validUntil};
        QCoro::Task<std::optional<QString>> sending =
            sendFreezeDates(access, ref, passId, custom, sent, QStringLiteral("unfreeze"), failure);
        notice = co_await std::move(sending);
        qCDebug(lcPasses).noquote() << "PassFreezingService: pass unfrozen, validUntil"
                                    << DateFormatter::formatDateTimeWithLocalTimezone(dates.validUntil)
                                    << "deducted days" << dates.deductedDays;
    } catch (const std::exception&) {
        const std::exception_ptr error = std::current_exception();
        if (isCancellation(error)) {
            throw;
        }
        qCDebug(lcPasses).noquote() << "Error unfreezing pass:" << exceptionText(error);
        const QString friendly = friendlyErrorMessage(error);
        throw failureFrom(texts ? texts->errorUnfreezingPass(friendly) : friendly, error);
    }
    co_return notice;
}

} // namespace merovin
