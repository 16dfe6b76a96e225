/*
 * Shows a row of tabs and reports taps and Left or Right keys through onChanged. The bar does not
 * change its own selection on input: the callback's owner has to call setSelectedIndex or setTabs.
 * Each of those stores the new state and rebuilds the whole row, carrying keyboard focus over by
 * index. Key presses reach the bar because it filters the events of its tabs.
 */
#include "app/design/widgets/merovin_tab_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

namespace {

// One tab, with its selection fixed at construction; rebuild replaces it to show another state.
class Tab : public MerovinTapTarget {
public:
    Tab(const QString& label, const MerovinIcon& icon, bool selected) : selected_(selected)
    {
        const MerovinTabBarMetrics& m = kTabBarMetrics;
        setObjectName("merovin-tab");
        setProperty("merovinSelected", selected);
        setRadius(m.radius);
        setHoverFill(Qt::transparent);
        setFocusRing(m.radius, 0);
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        // The bottom margin reserves the height of the underline, so icon and label stay clear of
        // it.
        row->setContentsMargins(m.sidePadding, 0, m.sidePadding, m.indicator);
        row->setSpacing(m.gap);
        const QColor fg = selected ? QColor(Qt::white) : color(kSecondary);
        if (!icon.isNull()) {
            row->addWidget(new MerovinIconView(icon, m.icon, fg));
        }
        row->addWidget(new MerovinText(label, merovinFont(m.label), fg));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base paints first, so the selected underline lies on top of its feedback.
        MerovinTapTarget::paintEvent(event);
        if (selected_) {
            QPainter p(this);
            const int indicator = kTabBarMetrics.indicator;
            p.fillRect(QRect(0, height() - indicator, width(), indicator), color(kAccent));
        }
    }

private:
    bool selected_;
};

} // namespace

MerovinTabBar::MerovinTabBar(const QStringList& labels, const QList<MerovinIcon>& icons, int selectedIndex,
                             std::function<void(int)> onChangedCallback, QWidget* parent)
    : QWidget(parent), onChanged(std::move(onChangedCallback)), labels_(labels), icons_(icons), selected_(selectedIndex)
{
    setObjectName("merovin-tab-bar");
    setFixedHeight(kTabBarMetrics.height);
    // rebuild works on this row, so it has to be set first.
    row_ = merovinScrollingRow(this, QMargins(), 0);
    rebuild();
}

void MerovinTabBar::setTabs(const QStringList& labels, const QList<MerovinIcon>& icons, int selectedIndex)
{
    labels_ = labels;
    icons_ = icons;
    selected_ = selectedIndex;
    rebuild();
}

// The index is not checked; one outside the labels leaves no tab selected.
void MerovinTabBar::setSelectedIndex(int index)
{
    selected_ = index;
    rebuild();
}

void MerovinTabBar::rebuild()
{
    // Focus must be noted before the tabs are deleted, since it goes away with them.
    int focusedIndex = -1;
    for (qsizetype i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i]->hasFocus()) {
            focusedIndex = static_cast<int>(i);
        }
    }
    qDeleteAll(tabs_);
    tabs_.clear();
    // Deleting the tabs leaves the trailing stretch behind; without this loop another would pile
    // up at each rebuild.
    while (QLayoutItem* item = row_->takeAt(0)) {
        delete item;
    }
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        // Icons may be fewer than labels: with three labels and one icon, the last two tabs show
        // text alone.
        auto* tab = new Tab(labels_[i], i < icons_.size() ? icons_[i] : MerovinIcon{}, i == selected_);
        const int index = static_cast<int>(i);
        tab->setOnTap([this, index] {
            if (onChanged) {
                onChanged(index);
            }
        });
        tab->installEventFilter(this);
        row_->addWidget(tab);
        tabs_.append(tab);
    }
    row_->addStretch(1);
    if (focusedIndex >= 0 && focusedIndex < tabs_.size()) {
        tabs_[focusedIndex]->setFocus(Qt::OtherFocusReason);
    }
}

bool MerovinTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const int index = static_cast<int>(tabs_.indexOf(static_cast<QWidget*>(watched)));
    if (index < 0 || (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right)) {
        return QWidget::eventFilter(watched, event);
    }
    // Right means forward except in a right-to-left layout, where both sides of the comparison are
    // true and the result is backward.
    const bool forward = (key->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    const int target = index + (forward ? 1 : -1);
    if (target >= 0 && target < tabs_.size()) {
        // Focus moves before the callback, so a rebuild started by onChanged finds the target
        // focused and restores it there.
        tabs_[target]->setFocus(Qt::TabFocusReason);
        if (onChanged) {
            onChanged(target);
        }
    }
    return true; // handled at both ends, no wrap-around
}

} // namespace merovin
