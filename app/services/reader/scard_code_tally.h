#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace merovin {

// Cumulative PC/SC error codes seen on the tool's standard error, summarised at most every 30 s.
class ScardCodeTally {
public:
    static constexpr qint64 intervalMs = 30'000;

    // The first "SCard<Function> failed: [0x........]" code of the line, lower case, when it begins 0x8010.
    static std::optional<QString> scardCodeIn(const QString& line);
    // Counts the code; true when a summary is due (the first time, then at most every 30 s of `timeMs`).
    bool note(const QString& code, qint64 timeMs);
    // "0x80100069×3, 0x8010000b×1" in first-seen order.
    QString summary() const;

private:
    std::vector<std::pair<QString, int>> counts_;
    std::optional<qint64> lastSummaryAt_;
};

} // namespace merovin
