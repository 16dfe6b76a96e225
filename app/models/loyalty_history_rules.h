#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

namespace merovin::loyalty_history {

// The most events the history reads, newest first, before the type filter.
inline constexpr int kLimit = 200;

// Whether an activity document is listed: scans (also without eventType), stamps, balance changes and
// redemptions.
bool isListed(const firestore::Map& data);

} // namespace merovin::loyalty_history
