#pragma once

#include "app/models/apple_slot_plan.h"
#include "app/models/nfc_reader_key.h"
#include "app/models/reader_config_issue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// What a terminal configuration reads of the signed-in account; key material lives only in memory.
struct ReaderAccountInputs {
    std::optional<QString> effectiveAccountId;
    bool collaborator = false;
    std::optional<QString> actingAccountId;
    std::optional<QString> privateKeyPem;
    std::optional<QString> privateKeyHex;
    std::optional<NfcReaderKey> readerKey;
    std::optional<QString> collectorId;
    int keyVersion = 1;
    QStringList templateReaderOrder;

    // The reader key's values first, the user document's where the reader key has none.
    std::optional<QString> pem() const;
    std::optional<QString> hex() const;
    int smartTapKeyVersion() const;
};

// Lower-case hex SHA-256 of the six inputs joined with U+0000.
QString configFingerprint(const ReaderAccountInputs& inputs, const AppleSlotPlan& plan);
// The digest of the plaintext Smart Tap key (hex, else the PEM's hex); none without a key or on failure.
std::optional<QString> plaintextLtpkSha256(const ReaderAccountInputs& inputs);
std::optional<ReaderConfigIssue> readerConfigIssueOf(const ReaderAccountInputs& inputs);
// The collector id as a positive integer; none when it is not one.
std::optional<qint64> positiveCollectorId(const std::optional<QString>& collectorId);

// The pass type identifiers of the slots: "pass.<account>.<template>"; slot 1 falls back to the build's
// sample identifier.
struct ApplePassTypeIds {
    QString slot1;
    std::optional<QString> slot2;
};
ApplePassTypeIds applePassTypeIds(const AppleSlotPlan& plan, const std::optional<QString>& effectiveAccountId);
QString samplePassTypeIdentifier();

} // namespace merovin
