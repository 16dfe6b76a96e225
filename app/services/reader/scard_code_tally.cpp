/*
 * Picks PC/SC error codes out of output lines and counts them per code, telling the caller when
 * the running totals are worth logging again.
 */
#include "app/services/reader/scard_code_tally.h"

#include <QRegularExpression>
#include <QStringList>

namespace merovin {

std::optional<QString> ScardCodeTally::scardCodeIn(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral(R"(SCard\w+ failed: \[(0x[0-9A-Fa-f]{8})\])"));
    const auto match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString code = match.captured(1).toLower();
    // Just the first match in the line is judged, so a code outside this range hides a later one
    // that would qualify.
    if (!code.startsWith(QStringLiteral("0x8010"))) {
        return std::nullopt;
    }
    return code;
}

bool ScardCodeTally::note(const QString& code, qint64 timeMs)
{
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& entry) { return entry.first == code; });
    if (it == counts_.end()) {
        counts_.emplace_back(code, 1);
    } else {
        ++it->second;
    }
    // With calls at 0, 29,999 and 30,000 ms the answers are true, false, true. Counts are not
    // reset, so a later summary includes the earlier ones.
    if (!lastSummaryAt_ || timeMs - *lastSummaryAt_ >= intervalMs) {
        lastSummaryAt_ = timeMs;
        return true;
    }
    return false;
}

QString ScardCodeTally::summary() const
{
    QStringList parts;
    for (const auto& [code, count] : counts_) {
        parts << code + QChar(0x00D7) + QString::number(count);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace merovin
