#pragma once

#include "app/models/reader_scan_notice.h"

#include <QObject>

namespace merovin {

// The reader's scan notices (reads that found no pass) for the views: relays the process-wide stream. UI
// thread; lives for the run.
class ReaderScanNoticeFeed : public QObject {
    Q_OBJECT
public:
    static ReaderScanNoticeFeed& instance();

signals:
    void raised(merovin::ReaderScanNotice notice);

private:
    ReaderScanNoticeFeed();
};

} // namespace merovin
