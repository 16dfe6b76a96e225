/*
 * Derives what a terminal configuration needs from the account's inputs and the slot plan: the key
 * to use, digests, a configuration issue and the pass type identifiers. The functions hold no
 * state and answer none for values that are missing or unusable. The key digest and the
 * fingerprint both take the key through pem() and hex(), so they follow the same order of
 * preference.
 */
#include "app/providers/card_reader/terminal_config_rules.h"

#include "app/config/deployment_settings.h"
#include "app/services/reader/google_smart_tap_config.h"

#include <QCryptographicHash>

namespace merovin {

namespace {

// The pass type of the sample pass when the build names none.
const QString kSamplePassTypeId = QStringLiteral("pass.com.example.merovin.sample");

QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A text that is there and not empty.
bool nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

// An empty text counts as missing: a reader key whose PEM is "" gives way to privateKeyPem, and if
// that is empty too the answer is none. Callers can thus test the optional alone.
std::optional<QString> ReaderAccountInputs::pem() const
{
    if (readerKey && nonEmpty(readerKey->pem)) {
        return readerKey->pem;
    }
    return nonEmpty(privateKeyPem) ? privateKeyPem : std::nullopt;
}

std::optional<QString> ReaderAccountInputs::hex() const
{
    if (readerKey && nonEmpty(readerKey->hex)) {
        return readerKey->hex;
    }
    return nonEmpty(privateKeyHex) ? privateKeyHex : std::nullopt;
}

int ReaderAccountInputs::smartTapKeyVersion() const
{
    // Only the presence of a version is tested here, not its value.
    if (readerKey && readerKey->keyVersion) {
        return *readerKey->keyVersion;
    }
    return keyVersion;
}

QString configFingerprint(const ReaderAccountInputs& inputs, const AppleSlotPlan& plan)
{
    const QString account = inputs.effectiveAccountId.value_or(QString());
    // For anyone but a collaborator the acting account is the account itself, whatever
    // actingAccountId holds.
    const QString acting = inputs.collaborator ? inputs.actingAccountId.value_or(QString()) : account;
    const QStringList parts{account,
                            acting,
                            inputs.pem().value_or(QString()),
                            inputs.hex().value_or(QString()),
                            inputs.collectorId.value_or(QString()),
                            plan.slotIds.join(QLatin1Char(','))};
    // The separator keeps neighbouring values apart: "ab" and "c" would otherwise hash like "a"
    // and "bc". Missing values stay as empty parts, so the others keep their places; changing the
    // order changes the fingerprint.
    return sha256Hex(parts.join(QChar(0)));
}

std::optional<QString> plaintextLtpkSha256(const ReaderAccountInputs& inputs)
{
    try {
        QString text;
        if (const auto hex = inputs.hex()) {
            text = *hex;
        } else if (const auto pem = inputs.pem()) {
            text = GoogleSmartTapConfig::privateKeyPemToHex(*pem);
        } else {
            return std::nullopt;
        }
        // hex() and pem() filter out empty texts but not blank ones; without this test, blanks
        // would yield the digest of an empty text.
        if (text.trimmed().isEmpty()) {
            return std::nullopt;
        }
        // Trimmed and lower-cased first, so " AB12" and "ab12" give the same digest.
        return sha256Hex(text.trimmed().toLower());
    } catch (...) {
        // Synchronous: no await in its try.
        return std::nullopt;
    }
}

std::optional<ReaderConfigIssue> readerConfigIssueOf(const ReaderAccountInputs& inputs)
{
    // One of the three being there is enough for no issue, and an account that is no collaborator
    // gets none even without keys.
    if (inputs.collaborator && !inputs.pem() && !inputs.hex() && !inputs.collectorId) {
        return ReaderConfigIssue::keysUnavailableForMember;
    }
    return std::nullopt;
}

std::optional<qint64> positiveCollectorId(const std::optional<QString>& collectorId)
{
    if (!collectorId) {
        return std::nullopt;
    }
    bool ok = false;
    // " 42 " gives 42, while "0", "-5", "12a" and a number beyond 64 bits give none.
    const qint64 value = collectorId->trimmed().toLongLong(&ok);
    if (!ok || value < 1) {
        return std::nullopt;
    }
    return value;
}

QString samplePassTypeIdentifier()
{
    const QString configured = DeploymentSettings::build().samplePassTypeId;
    return configured.isEmpty() ? kSamplePassTypeId : configured;
}

// With account "acc" and slots "t1" and "t2" the result is "pass.acc.t1" and "pass.acc.t2".
// Without an account or slots, slot1 is the sample identifier and slot2 stays none; slots after
// the second are left out.
ApplePassTypeIds applePassTypeIds(const AppleSlotPlan& plan, const std::optional<QString>& effectiveAccountId)
{
    QStringList ids;
    if (nonEmpty(effectiveAccountId)) {
        for (const QString& templateId : plan.slotIds) {
            ids << QStringLiteral("pass.") + *effectiveAccountId + QLatin1Char('.') + templateId;
        }
    }
    ApplePassTypeIds result;
    result.slot1 = ids.isEmpty() ? samplePassTypeIdentifier() : ids.front();
    if (ids.size() >= 2) {
        result.slot2 = ids.at(1);
    }
    return result;
}

} // namespace merovin
