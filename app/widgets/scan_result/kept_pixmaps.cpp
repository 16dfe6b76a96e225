/*
 * Keeps drawn pixmaps in one list shared by all callers and draws only when key, size and ratio
 * have no match.
 */
#include "app/widgets/scan_result/kept_pixmaps.h"

#include <QPainter>
#include <deque>

namespace merovin {

namespace {

struct KeptPixmap {
    QString key;
    QSize size;
    qreal dpr;
    QPixmap pixmap;
};

constexpr std::size_t kKept = 12;

} // namespace

QPixmap keptPixmap(const QString& key, QSize size, qreal dpr, const std::function<void(QPainter&)>& draw)
{
    static std::deque<KeptPixmap> kept;
    for (const KeptPixmap& each : kept) {
        if (each.size == size && qFuzzyCompare(each.dpr, dpr) && each.key == key) {
            return each.pixmap;
        }
    }
    // Allocated in device pixels: 100 by 40 at ratio 2 takes 200 by 80.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        // The scope ends painting before the pixmap is copied.
        QPainter painter(&pixmap);
        draw(painter);
    }
    if (kept.size() == kKept) {
        // The oldest entry goes first, however recently it was used.
        kept.pop_front();
    }
    kept.push_back({key, size, dpr, pixmap});
    return pixmap;
}

} // namespace merovin
