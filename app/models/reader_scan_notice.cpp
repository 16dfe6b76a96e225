/*
 * Chooses between two fixed texts with one comparison, so any value other than
 * googleReadWithoutPassId reads as cardReadFailed.
 */
#include "app/models/reader_scan_notice.h"

namespace merovin {

QString readerScanNoticeText(ReaderScanNotice notice)
{
    return notice == ReaderScanNotice::googleReadWithoutPassId
               ? QStringLiteral("ReaderScanNotice.googleReadWithoutPassId")
               : QStringLiteral("ReaderScanNotice.cardReadFailed");
}

} // namespace merovin
