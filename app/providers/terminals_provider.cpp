/*
 * Keeps the live list of the account's terminals, fed by a query on the account's id. Documents
 * become terminals in read(), and deliverItems() sorts them before the base class takes them, so
 * terminals() and forLocation() both answer in label order.
 */
#include "app/providers/terminals_provider.h"

#include "app/utils/friendly_error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

#include <algorithm>

namespace merovin {

TerminalsProvider::TerminalsProvider(firestore::Firestore* db, QObject* parent)
    : AccountLiveListOf<Terminal>({"TerminalsProvider", false}, db, parent)
{
}

std::vector<Terminal> TerminalsProvider::forLocation(const QString& locationId) const
{
    std::vector<Terminal> found;
    // Copying in list order keeps the label order; an unknown location gives an empty list.
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(found),
                 [&](const Terminal& terminal) { return terminal.locationId == locationId; });
    return found;
}

firestore::Query TerminalsProvider::query(const QString& accountId)
{
    return db().collection("terminals").where("userId", "==", accountId.toStdString());
}

std::optional<Terminal> TerminalsProvider::read(const firestore::DocumentSnapshot& document)
{
    return Terminal::fromFirestore(QString::fromStdString(document.id()), document.data());
}

void TerminalsProvider::deliverItems(std::vector<Terminal> items, bool fromCache)
{
    // The sort is stable, so labels that differ only in case keep the order they arrived in: "door
    // b", "Door A", "DOOR B" becomes "Door A", "door b", "DOOR B".
    std::stable_sort(items.begin(), items.end(),
                     [](const Terminal& a, const Terminal& b) { return a.label.toLower() < b.label.toLower(); });
    AccountLiveListOf<Terminal>::deliverItems(std::move(items), fromCache);
}

QString TerminalsProvider::accountUnavailableText(const QString& holderError) const
{
    return holderError;
}

QString TerminalsProvider::setupErrorText(const std::exception& error) const
{
    return friendlyErrorMessage(error);
}

void TerminalsProvider::takeListenError(const firestore::FirestoreError& error)
{
    // The text is the same friendly one for any failure; the flag alone tells a refused read from
    // the rest.
    setError(friendlyErrorMessage(error), failureKind(error) == FailureKind::permissionDenied);
}

} // namespace merovin
