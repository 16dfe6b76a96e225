#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

// One pass document found: its id and fields.
struct PassHit {
    QString id;
    firestore::Map data;
};

// The answer of a lookup: a hit, nothing, or ambiguous (no hit).
struct PassLookup {
    std::optional<PassHit> hit;
    bool ambiguous = false;
};

// Value in, the passes that carry it out.
using PassHitQuery = std::function<QCoro::Task<std::vector<PassHit>>(QString)>;

// U+0000 removed, then trimmed.
QString cleanScanPayload(const QString& payload);

// Resolves a scanned value to one pass: a digits-only value (not "0") asks both queries at once and the
// redemption answer wins; others ask the redemption query alone. An NFC value held by passes with
// different redemption values is ambiguous. Query failures are raised (the NFC branch's only when the
// redemption query found nothing, the redemption query's only when the NFC branch found nothing).
QCoro::Task<PassLookup> resolvePassByPayload(QString payload, PassHitQuery byNfcValue, PassHitQuery byRedemptionValue);

} // namespace merovin
