#include "app/services/passes/pass_freezing_service.h"

#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/membership_expiration.h"
#include "app/models/pass_dates.h"
#include "app/models/pass_status.h"
#include "app/services/memberships/membership_settings_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/snapshots.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;

Error failure(const QString& text)
{
    return Error({"passes", "unfreeze-failed"}, text.toStdString());
}

} // namespace

UnfreezeDates unfreezeDates(const QDateTime& validFrom, const QDateTime& validUntil, qint64 nowMs, bool endOfDay,
                            const LocalZone& zone)
{
    const qint64 remainingHours = (validFrom.toMSecsSinceEpoch() - nowMs) / kHourMs; // cut towards zero
    const qint64 days = remainingHours >= 1 ? (remainingHours + 23) / 24 : 0;
    UnfreezeDates dates;
    dates.deductedDays = days;
    dates.validUntil = zone.toLocal(validUntil.toMSecsSinceEpoch() - days * kDayMs);
    if (endOfDay) {
        dates.validUntil = endOfLocalDay(dates.validUntil, zone);
    }
    dates.validFrom = zone.startOfDay(zone.calendarDay(nowMs));
    return dates;
}

bool PassFreezingService::isPassCurrentlyFrozen(const firestore::Map& pass)
{
    const LocalZone& zone = LocalZone::current();
    return isPassFrozenOn(pass, zone.calendarDay(Clock::instance().nowMs()), zone);
}

std::optional<QDateTime> PassFreezingService::getFreezeEndDate(const firestore::Map& pass)
{
    return passFreezeEndDate(pass, LocalZone::current());
}

QCoro::Task<> PassFreezingService::unfreezePass(PassUpdateAccess access, QString passId)
{
    const AppLocalizations* texts = access.texts;
    try {
        if (!access.client || !texts || !access.db) {
            throw failure(texts ? texts->apiKeyMissing() : QStringLiteral("API key not available"));
        }
        const firestore::DocumentReference ref = access.db->collection("passes").doc(passId.toStdString());
        const firestore::DocumentSnapshot pass = co_await ref.get(firestore::Source::server);
        if (!pass.exists()) {
            throw failure(texts->scannerPassNotFound());
        }
        const firestore::Value* stored = pass.data().find("customFields");
        firestore::Map custom = stored && stored->isMap() ? stored->asMap() : firestore::Map();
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
        const qint64 now = Clock::instance().nowMs();
        const bool endOfDay = co_await MembershipSettingsService::getNormalizeExpirationToEndOfDay();
        const UnfreezeDates dates = unfreezeDates(*validFrom, *validUntil, now, endOfDay, zone);
        custom.set("validUntil", DateFormatter::formatDateTimeWithLocalTimezone(dates.validUntil).toStdString());
        custom.set("validFrom", DateFormatter::formatDateTimeWithLocalTimezone(dates.validFrom).toStdString());

        Json body = Json::object();
        body["id"] = passId.toStdString();
        body["customFields"] = plainJsonOf(custom);
        body["activityHint"] = "unfreeze";
        QCoro::Task<HttpResponse> patching = CardScanningService::sendPassPatch(std::move(body), access.client);
        const HttpResponse response = co_await std::move(patching);
        if (response.status != 200) {
            throw failure(texts->failedToUpdatePass(QString::fromUtf8(response.body)));
        }
        firestore::Map update;
        update.set("customFields", custom);
        update.set("updated", int64_t(Clock::instance().nowMs()));
        co_await ref.update(update);
        qCDebug(lcPasses).noquote() << "PassFreezingService: pass unfrozen, validUntil"
                                    << DateFormatter::formatDateTimeWithLocalTimezone(dates.validUntil)
                                    << "deducted days" << dates.deductedDays;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCDebug(lcPasses).noquote() << "Error unfreezing pass:" << exceptionText(error);
        const QString friendly = friendlyErrorMessage(error);
        throw failure(texts ? texts->errorUnfreezingPass(friendly) : friendly);
    }
}

} // namespace merovin
