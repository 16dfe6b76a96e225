/*
 * Marks a widget as a scope with a dynamic property and gives the scroll bars below it one shared
 * style sheet. Bars that already exist are styled at the call; later ones are caught by one
 * application-wide event filter, which climbs a bar's parents in search of the mark.
 */
#include "app/design/theme/merovin_scroll_bar_style.h"

#include "app/design/theme/merovin_scroll_bar_metrics.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

namespace merovin {

namespace {

constexpr char kScopeProperty[] = "merovinScrollBarScope";

// The sheet is built once and compared first because this runs again on later show events, and
// setting a style sheet makes Qt restyle the widget.
void styleBar(QScrollBar* bar)
{
    static const QString style = merovinScrollBarStyle();
    if (bar->styleSheet() != style) {
        bar->setStyleSheet(style);
    }
}

// The walk starts at the widget itself, so a scope counts as being under its own mark.
bool underScope(const QWidget* widget)
{
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (at->property(kScopeProperty).toBool()) {
            return true;
        }
    }
    return false;
}

// Styles each scroll bar below a scope when it is polished, or at the latest when it shows (a bar polished
// before its page was placed below the scope).
class ScrollBarStyler : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            if (auto* bar = qobject_cast<QScrollBar*>(watched); bar != nullptr && underScope(bar)) {
                styleBar(bar);
            }
        }
        // The base filter returns false, so the event still reaches the bar.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void styleScrollBarsBelow(QWidget* scope)
{
    if (scope == nullptr || qApp == nullptr) {
        return;
    }
    // The static keeps repeated calls from installing a second filter. The application owns the
    // filter, and the null check above must come first because the lambda uses qApp.
    static ScrollBarStyler* styler = [] {
        auto* made = new ScrollBarStyler(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    (void)styler;
    scope->setProperty(kScopeProperty, true);
    for (QScrollBar* bar : scope->findChildren<QScrollBar*>()) {
        styleBar(bar);
    }
}

QString merovinScrollBarStyle()
{
    const MerovinScrollBarMetrics& m = kScrollBarMetrics;
    // QString::arg fills each occurrence of the lowest marker left, so the thickness serves both
    // %1 places and the minimum length both %5 places; the order of the calls must follow the
    // numbers.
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
