#pragma once

#include "app/services/reader/unified_vas_result.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace merovin {

class KestruneCliBridge;
class Preferences;

// The wallet read facade: one poll as a UnifiedVasResult, the reader operations the state holder needs and
// the VAS configurations it keeps for a resend after a refresh or restart of the tool. Static operations
// with process-wide state (the bridge, the cached configurations); none throws: each failure is traced and
// answers the failure value. UI thread only.
class ACSVasService {
public:
    // The bridge every operation uses: the process's one unless a test installed another (not owned).
    static KestruneCliBridge& bridge();
    static void setBridge(KestruneCliBridge* bridge);
    // The preferences the LTPK records live in: the process-wide store unless a test installed another.
    static std::shared_ptr<Preferences> preferences();
    static void setPreferences(std::shared_ptr<Preferences> preferences);
    // Forgets the cached configurations and the key-source digest (tests).
    static void resetForTesting();

    // The full terminal configuration, set by the reader state holder on each connect.
    static std::function<QCoro::Task<bool>()> onFullReconfigure;

    static QCoro::Task<bool> initialize();
    static QCoro::Task<bool> ensureBridgeReady(bool forFeedback = false);
    static QCoro::Task<UnifiedVasResult> detectAndGetData();
    static QCoro::Task<QStringList> listReaders();
    static QCoro::Task<bool> checkReaderHealth();
    static QCoro::Task<bool> refreshVas();
    static QCoro::Task<> abort();
    static QCoro::Task<bool> playValidBeep();
    static QCoro::Task<bool> playInvalidBeep();
    static QCoro::Task<bool> playWarningBeep();
    static QCoro::Task<bool> resetLed();
    static QCoro::Task<bool> cancelFeedback();
    static QCoro::Task<bool> disableAutoBeep();
    static QCoro::Task<bool> playConnectionFeedback();

    // Apple VAS: caches the configuration whole, then sends the identifiers and keys to the tool.
    static QCoro::Task<bool> configureAppleVas(QString passTypeIdentifier, std::optional<QString> passTypeIdentifier2,
                                               QString privateKeyPem, std::optional<QString> privateKeyPem2,
                                               int terminalMode, int terminalType,
                                               std::optional<QString> merchantUrl = std::nullopt,
                                               std::optional<QString> merchantUrl2 = std::nullopt);

    // Google Smart Tap and its long-term key.
    static QCoro::Task<bool> configureGoogleVas(qint64 collectorId, QString encryptedLtpk, qint64 keyVersion);
    static QCoro::Task<std::optional<QString>> genEncryptedLtpk(qint64 collectorId, QString hexKey, qint64 keyVersion);
    static std::optional<QString> getCachedEncryptedLtpk(qint64 collectorId, qint64 keyVersion);
    // Whether the key changed since the one recorded as written; drops the record and caches when not the same.
    static bool noteLtpkSource(qint64 collectorId, const QString& digest);
    static QCoro::Task<bool> reconfigureAfterRestart();
    static QCoro::Task<bool> reconfigureAfterRefresh();

    static const std::optional<Json>& cachedAppleConfig();
    static const std::optional<Json>& cachedGoogleConfig();

    static inline const QString kLtpkWrittenStateKey = QStringLiteral("ltpk_written_state");
    static inline const QString kLtpkNvmWriteCountKey = QStringLiteral("ltpk_nvm_write_count");

private:
    static QCoro::Task<bool> sendLtpkToCli(qint64 collectorId, qint64 keyVersion, QString encryptedLtpk,
                                           bool afterRestart = false);
};

} // namespace merovin
