#pragma once

#include "app/models/scan_event.h"

#include <QWidget>
#include <vector>

namespace merovin {

class AppLocalizations;
class MerovinLoadMore;

// The member's activity table: the event badge, the detail ("—" without one) and the time, one row per
// event keyed by its id; `loadMore` (owned by the table) under it while more pages exist.
QWidget* buildMemberActivityTable(const std::vector<ScanEvent>& events, bool isLoyalty, const AppLocalizations& texts,
                                  MerovinLoadMore* loadMore);

} // namespace merovin
