#pragma once

#include <QMetaType>
#include <QString>

namespace merovin {

// Reads that found no pass, for the shell's toasts.
enum class ReaderScanNotice { googleReadWithoutPassId, cardReadFailed };

// "ReaderScanNotice.<name>"
QString readerScanNoticeText(ReaderScanNotice notice);

} // namespace merovin

Q_DECLARE_METATYPE(merovin::ReaderScanNotice)
