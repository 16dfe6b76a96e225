#pragma once

#include "app/design/widgets/merovin_toast.h"
#include "app/models/reader_hint.h"
#include "app/models/reader_scan_notice.h"

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// One reader message: its debounce key, text, tone and how long it shows.
struct ReaderMessage {
    QString key;
    QString text;
    MerovinToastTone tone = MerovinToastTone::info;
    int durationMs = 4000;

    bool operator==(const ReaderMessage&) const = default;
};

// The toast of a hint; none for the hints that show nothing (reconnecting, recovered).
std::optional<ReaderMessage> readerHintMessage(const AppLocalizations& texts, ReaderHint hint);
ReaderMessage readerNoticeMessage(const AppLocalizations& texts, ReaderScanNotice notice);

// Lets a message through unless the one before had the same key and came less than 4 s earlier; only the
// last key is remembered.
class ReaderMessageDebounce {
public:
    static constexpr qint64 kWindowMs = 4000;
    bool admit(const QString& key, qint64 nowMs);

private:
    std::optional<QString> lastKey_;
    qint64 lastAtMs_ = 0;
};

} // namespace merovin
