/*
 * Declares a tab bar that rebuilds its tabs from stored labels, icons and a selected index.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_icon.h"

class QHBoxLayout;

namespace merovin {

// The owner drives the selection: input calls onChanged, and the owner answers with a new index.
class MerovinTabBar : public QWidget {
    Q_OBJECT
public:
    MerovinTabBar(const QStringList& labels, const QList<MerovinIcon>& icons, int selectedIndex,
                  std::function<void(int)> onChanged, QWidget* parent = nullptr);

    // Rebuilds the tabs; focus stays on the tab at the same index when it still exists.
    void setTabs(const QStringList& labels, const QList<MerovinIcon>& icons, int selectedIndex);
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    QList<QWidget*> tabs() const { return tabs_; }
    // May be empty, in which case taps do nothing and arrow keys just move the focus.
    std::function<void(int)> onChanged;

    QSize sizeHint() const override { return {QWidget::sizeHint().width(), kTabBarMetrics.height}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    QStringList labels_;
    QList<MerovinIcon> icons_;
    int selected_;
    // Replaced by each rebuild, so pointers taken from tabs() do not outlive one.
    QList<QWidget*> tabs_;
    QHBoxLayout* row_;
};

} // namespace merovin
