#pragma once

#include "app/services/reader/google_vas_record.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// One read_pass poll as the wallet read facade sees it: a read with its wallet platform, or a failure code.
struct UnifiedVasResult {
    bool success = false;
    QString platform = QStringLiteral("unknown");
    std::optional<QString> error;
    std::optional<QString> payload;
    std::vector<GoogleVasRecord> records;
    std::optional<QString> uid;
    std::optional<QString> atr;
    bool isPhone = false;

    // A failure the facade made itself: platform "unknown", no records, uid, atr.
    static UnifiedVasResult failure(QString error, QString message);

    // Apple: the payload; physical: the uid; Google/Android: the pass id of the record of `collectorId`
    // (else the first record, else an empty one); other platforms: none.
    std::optional<QString> getPayload(qint64 collectorId) const;

    // "UnifiedVasResult(success: true, platform: p)" or "...(success: false, platform: p, error: e)"
    QString toString() const;
};

// The verdict of the last plain card read: its UID, whether it came from a phone, and its ATR.
struct PhysicalReadVerdict {
    QString uid;
    bool isPhone = false;
    std::optional<QString> atr;
};

// The verdict of a physical read that has a uid; none for any other result.
std::optional<PhysicalReadVerdict> physicalReadVerdictOf(const UnifiedVasResult& result);
// Both UIDs without blanks, ':' and '-' compare equal ignoring case.
bool sameUid(const QString& a, const QString& b);

} // namespace merovin
