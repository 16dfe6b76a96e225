#include "platform/os/display_query.h"

#include <QGuiApplication>
#include <QScreen>

namespace merovin {

namespace {

class ScreenDisplayQuery final : public DisplayQuery {
public:
    DisplayInfo primaryDisplay() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            throw DisplayQueryError("no primary display");
        }
        DisplayInfo info;
        info.size = QSizeF(screen->size());
        const QSize available = screen->availableSize();
        if (available.isValid() && !available.isEmpty()) {
            info.visibleSize = QSizeF(available);
        }
        return info;
    }
};

} // namespace

std::unique_ptr<DisplayQuery> createDisplayQuery()
{
    return std::make_unique<ScreenDisplayQuery>();
}

} // namespace merovin
