/*
 * Connects a filter button to a choice sheet for values of type T. A tap starts a coroutine in the
 * button's task scope, which waits for the sheet and passes a picked value to the callback. The
 * button does not update its own text or active state; these come from the constructor, so the
 * owner has to show the new value.
 */
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_choice.h"
#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "platform/async/task_scope.h"

namespace merovin {

// The shown text and the tooltip of a filter button.
struct MerovinFilterTexts {
    QString shown;
    QString tooltip;
};
MerovinFilterTexts merovinFilterTexts(const QString& label, const std::optional<QString>& choiceLabel,
                                      const std::optional<QString>& valueText);

// The look of a filter button over its texts.
class MerovinFilterButtonBase : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinFilterButtonBase(const QString& label, const MerovinFilterTexts& texts, const MerovinIcon& icon, bool active,
                            int maxWidth, QWidget* parent = nullptr);
    QString shownText() const { return shown_; }
    bool active() const { return active_; }

private:
    QString shown_;
    bool active_;
};

template <typename T>
class MerovinFilterButton : public MerovinFilterButtonBase {
public:
    MerovinFilterButton(const QString& label, const QList<MerovinChoice<T>>& choices, const T& value,
                        std::function<void(const T&)> onChanged, const MerovinIcon& icon,
                        std::optional<QString> valueText = std::nullopt, bool active = false,
                        int maxWidth = kFilterMetrics.maxWidth, QWidget* parent = nullptr)
        : MerovinFilterButtonBase(label, texts(label, choices, value, valueText), icon, active, maxWidth, parent)
    {
        // The lambdas capture copies because the constructor's reference arguments may be gone by
        // the time of a tap.
        setOnTap([this, label, choices, value, onChanged] {
            scope_.start([this, label, choices, value, onChanged] {
                return pick(showMerovinChoiceSheet<T>(this, choices, value, label, false), onChanged);
            });
        });
    }

private:
    // Static because it runs while the base class is being initialised, before this class's own
    // members exist.
    static MerovinFilterTexts texts(const QString& label, const QList<MerovinChoice<T>>& choices, const T& value,
                                    const std::optional<QString>& valueText)
    {
        // A value that is not among the choices gives a negative index and so no choice label;
        // without a valueText the button then shows the filter's label.
        const int index = merovinChoiceIndex(choices, std::optional<T>(value));
        return merovinFilterTexts(label, index >= 0 ? std::optional<QString>(choices[index].label) : std::nullopt,
                                  valueText);
    }
    // Both parameters are taken by value so that they live in the coroutine's frame; references
    // could dangle while it is suspended at co_await.
    static QCoro::Task<void> pick(QCoro::Task<std::optional<T>> picked, std::function<void(const T&)> onChanged)
    {
        const std::optional<T> value = co_await std::move(picked);
        // An empty result leaves the filter as it was. A result equal to the current value is
        // still reported, as nothing here compares the two.
        if (value && onChanged) {
            onChanged(*value);
        }
    }

    // As a member of the derived class, the scope is destroyed before the widget's base parts.
    TaskScope scope_{this};
};

// The 52 px bar of filter buttons under a page's title row.
class MerovinFilterStrip : public QWidget {
    Q_OBJECT
public:
    explicit MerovinFilterStrip(const QList<QWidget*>& children, QWidget* parent = nullptr);
    // Keeps the width from the layout and replaces only the height, matching the fixed height set
    // in the constructor.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), kFilterMetrics.stripHeight}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace merovin
