/*
 * Derives a window size from the primary display, clamping width and height independently, and
 * turns a failed display query into a log entry and the preferred size.
 */
#include "app/main/window_size_rule.h"

#include "app/utils/exception_text.h"
#include "platform/os/display_query.h"

#include <QString>
#include <algorithm>

namespace merovin {

QSizeF windowSizeForDisplay(const QSizeF& visible)
{
    // A visible width of 1000 gives 960; 700 gives 800, because 660 is under the minimum; 1920
    // gives 1180.
    const double width =
        std::min(kPreferredWindowSize.width(), std::max(kMinimumWindowSize.width(), visible.width() - 40));
    const double height =
        std::min(kPreferredWindowSize.height(), std::max(kMinimumWindowSize.height(), visible.height() - 40));
    return {width, height};
}

QSizeF windowSizeFromQuery(const DisplayQuery& query, const std::function<void(const QString&)>& log)
{
    try {
        const DisplayInfo display = query.primaryDisplay();
        return windowSizeForDisplay(display.visibleSize.value_or(display.size));
    } catch (...) {
        // Synchronous: the preferred size.
        log(QStringLiteral("Could not query primary display, using preferred size: ") +
            exceptionText(std::current_exception()));
    }
    return kPreferredWindowSize;
}

} // namespace merovin
