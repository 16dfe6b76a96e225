#pragma once

#include <QSizeF>
#include <functional>

namespace merovin {

class DisplayQuery;

inline constexpr QSizeF kPreferredWindowSize{1180, 820};
inline constexpr QSizeF kMinimumWindowSize{800, 600};

// The window size for a primary display of the given usable size: 40 px less than the display in each
// direction, at least 800 x 600 and at most 1180 x 820.
QSizeF windowSizeForDisplay(const QSizeF& visible);

// The size for the primary display as the query reports it (its visible size, else its full size);
// 1180 x 820 when the query fails, after `log` got the reason.
QSizeF windowSizeFromQuery(const DisplayQuery& query, const std::function<void(const QString&)>& log);

} // namespace merovin
