/*
 * Holds the outcome of one poll and the rules for reading it: which field carries the payload
 * depends on the platform, and physical reads can be reduced to a verdict that is later matched by
 * UID.
 */
#include "app/services/reader/unified_vas_result.h"

#include <QRegularExpression>

namespace merovin {

UnifiedVasResult UnifiedVasResult::failure(QString error, QString message)
{
    UnifiedVasResult result;
    result.error = std::move(error);
    result.payload = std::move(message);
    return result;
}

// Does not look at `success`, so callers check that first; a failure keeps its message in
// `payload`, but its platform "unknown" leads to none here.
std::optional<QString> UnifiedVasResult::getPayload(qint64 collectorId) const
{
    if (platform == QLatin1String("apple")) {
        return payload;
    }
    if (platform == QLatin1String("physical")) {
        return uid;
    }
    if (platform == QLatin1String("google") || platform == QLatin1String("android")) {
        const GoogleVasRecord* chosen = nullptr;
        for (const auto& record : records) {
            if (record.collectorId == collectorId) {
                chosen = &record;
                break;
            }
        }
        // With records for collectors 111 and 222, asking for 222 picks the second and asking for
        // 333 picks the first. A caller thus cannot tell from the result whether its own collector
        // matched.
        if (!chosen && !records.empty()) {
            chosen = &records.front();
        }
        return chosen ? chosen->extractPassId() : GoogleVasRecord().extractPassId();
    }
    return std::nullopt;
}

QString UnifiedVasResult::toString() const
{
    if (success) {
        return QStringLiteral("UnifiedVasResult(success: true, platform: ") + platform + QLatin1Char(')');
    }
    return QStringLiteral("UnifiedVasResult(success: false, platform: ") + platform + QStringLiteral(", error: ") +
           error.value_or(QStringLiteral("null")) + QLatin1Char(')');
}

std::optional<PhysicalReadVerdict> physicalReadVerdictOf(const UnifiedVasResult& result)
{
    if (result.platform != QLatin1String("physical") || !result.uid) {
        return std::nullopt;
    }
    return PhysicalReadVerdict{*result.uid, result.isPhone, result.atr};
}

bool sameUid(const QString& a, const QString& b)
{
    // "04:A2-1b" and "04a21B" are the same card under this rule.
    static const QRegularExpression separators(QStringLiteral("[\\s:\\-]"));
    QString left = a;
    QString right = b;
    left.remove(separators);
    right.remove(separators);
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace merovin
