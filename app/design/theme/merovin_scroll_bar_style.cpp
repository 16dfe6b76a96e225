#include "app/design/theme/merovin_scroll_bar_style.h"

#include "app/design/theme/merovin_scroll_bar_metrics.h"

namespace merovin {

QString merovinScrollBarStyle()
{
    const MerovinScrollBarMetrics& m = kScrollBarMetrics;
    return QStringLiteral("QScrollBar:vertical{background:transparent;width:%1px;margin:0;}"
                          "QScrollBar:horizontal{background:transparent;height:%1px;margin:0;}"
                          "QScrollBar::handle{background:%2;border-radius:%3px;}"
                          "QScrollBar::handle:hover,QScrollBar::handle:pressed{background:%4;}"
                          "QScrollBar::handle:vertical{min-height:%5px;}"
                          "QScrollBar::handle:horizontal{min-width:%5px;}"
                          "QScrollBar::add-line,QScrollBar::sub-line{width:0;height:0;border:none;}"
                          "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
        .arg(m.thickness)
        .arg(palette::color(m.handle).name())
        .arg(m.handleRadius)
        .arg(palette::color(m.handleHover).name())
        .arg(m.handleMinLength);
}

} // namespace merovin
