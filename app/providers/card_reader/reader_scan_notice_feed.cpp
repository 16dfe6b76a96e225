/*
 * Passes the process-wide stream of reader notices on as its own signal, through one instance
 * built on first use.
 */
#include "app/providers/card_reader/reader_scan_notice_feed.h"

#include "app/services/reader/nfc_wallet_read.h"

namespace merovin {

ReaderScanNoticeFeed::ReaderScanNoticeFeed()
{
    connect(&readerScanNotices(), &ReaderScanNotices::raised, this, &ReaderScanNoticeFeed::raised);
}

ReaderScanNoticeFeed& ReaderScanNoticeFeed::instance()
{
    static ReaderScanNoticeFeed feed;
    return feed;
}

} // namespace merovin
