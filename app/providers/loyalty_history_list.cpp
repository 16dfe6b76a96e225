/*
 * Turns one account's scan events at one device into a live list. The base list holds the items
 * and reaches this code through the private overrides: query() says what to listen to, read()
 * keeps or drops each document, and the remaining overrides put failures into words for display.
 */
#include "app/providers/loyalty_history_list.h"

#include "app/log/log_categories.h"
#include "app/models/loyalty_history_rules.h"
#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

namespace merovin {

LoyaltyHistoryList::LoyaltyHistoryList(QString deviceId, firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<ScanEvent>({"LoyaltyHistory", false}, db, parent), deviceId_(std::move(deviceId))
{
}

firestore::Query LoyaltyHistoryList::query(const QString& accountId)
{
    // The limit counts documents before read() drops the unlisted ones, so the list can be shorter
    // than the limit although older listed events exist: 200 read with 30 unlisted leaves 170.
    // Ordering by scanTime also leaves out documents that lack that field.
    return db()
        .collection("scan_events")
        .where("userId", "==", accountId.toStdString())
        .where("deviceId", "==", deviceId_.toStdString())
        .orderBy("scanTime", true)
        .limit(loyalty_history::kLimit);
}

std::optional<ScanEvent> LoyaltyHistoryList::read(const firestore::DocumentSnapshot& document)
{
    const firestore::Map data = document.data();
    if (!loyalty_history::isListed(data)) {
        return std::nullopt;
    }
    return ScanEvent::fromFirestore(data, QString::fromStdString(document.id()));
}

QString LoyaltyHistoryList::accountUnavailableText(const QString& holderError) const
{
    return holderError;
}

QString LoyaltyHistoryList::setupErrorText(const std::exception& error) const
{
    return friendlyErrorMessage(error);
}

void LoyaltyHistoryList::takeListenError(const firestore::FirestoreError& error)
{
    qCDebug(lcScan).noquote() << "LoyaltyHistory: stream error: " + QString::fromUtf8(error.what());
    // A refused read is flagged apart from its text, so a permission problem can be told from
    // other failures without parsing the message.
    setError(friendlyErrorMessage(error), failureKind(error) == FailureKind::permissionDenied);
}

} // namespace merovin
