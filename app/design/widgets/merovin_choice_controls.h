/*
 * Declares choice controls as pairs of a plain base and a thin template: the base builds widgets
 * and speaks in indexes, the template turns values into labels and flags and turns a tapped index
 * back into a value. This keeps Q_OBJECT and the widget code out of the templates. The typed
 * controls copy their option lists, so the caller's lists need not outlive them. The pill and the
 * menu button need no value type and take callbacks directly, while the choice tile awaits a sheet
 * and reports a value only if one was picked.
 */
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_choice.h"
#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "platform/async/task_scope.h"

class QHBoxLayout;

namespace merovin {

class MerovinText;

// T needs operator==, because the selected segment is found by comparing values. A null icon gives
// a segment with a label only.
template <typename T>
struct MerovinSegment {
    T value;
    QString label;
    MerovinIcon icon;
};

// The segmented control over labels; the typed MerovinSegmented maps indexes to values.
class MerovinSegmentedBase : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        MerovinIcon icon;
    };
    MerovinSegmentedBase(const QList<Item>& items, int selected, std::function<void(int)> onIndex, bool expand,
                         QWidget* parent = nullptr);
    // The order matches the items. The pointers are owned by this control and stay the same when
    // the selection changes.
    QList<MerovinTapTarget*> segmentViews() const { return segments_; }
    // Highlights the segment `selected` (none for -1) in place: the focus and the segments stay.
    void setSelectedIndex(int selected);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Non-owning pointers to the contents of one segment, kept so that a new selection can
    // recolour them. `icon` stays null for an item without an icon.
    struct Face {
        MerovinIconView* icon = nullptr;
        MerovinText* label = nullptr;
    };

    // Parallel lists: faces_[i] describes the contents of segments_[i]. The constructor appends to
    // both in the same step, and they must stay equal in length.
    QList<MerovinTapTarget*> segments_;
    QList<Face> faces_;
};

template <typename T>
class MerovinSegmented : public MerovinSegmentedBase {
public:
    // The base is constructed before segments_, so the helpers that feed it are static and read
    // the constructor argument instead of the member.
    MerovinSegmented(const QList<MerovinSegment<T>>& segments, const T& selected,
                     std::function<void(const T&)> onChanged, bool expand = false, QWidget* parent = nullptr)
        : MerovinSegmentedBase(items(segments), indexOf(segments, selected), callback(segments, onChanged), expand,
                               parent),
          segments_(segments)
    {
    }
    // Highlights the segment of `selected` in place.
    void setSelected(const T& selected) { setSelectedIndex(indexOf(segments_, selected)); }

private:
    static QList<Item> items(const QList<MerovinSegment<T>>& segments)
    {
        QList<Item> list;
        for (const auto& s : segments) {
            list.append({s.label, s.icon});
        }
        return list;
    }
    // The first match wins if a value occurs twice. For the values 10, 20, 30, selecting 20 gives
    // 1, and selecting 40 gives -1, which highlights nothing.
    static int indexOf(const QList<MerovinSegment<T>>& segments, const T& selected)
    {
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (segments[i].value == selected) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static std::function<void(int)> callback(const QList<MerovinSegment<T>>& segments,
                                             std::function<void(const T&)> onChanged)
    {
        // The empty function has to stay empty on its way to the base, which tests it to decide
        // whether to install tap handlers or dim the control. Wrapping it in a lambda would make a
        // disabled control look enabled.
        if (!onChanged) {
            return {};
        }
        // Captures a copy of the list, so the callback does not depend on this object's members.
        // With the values 10, 20, 30, a tap on the second segment arrives as index 1 and calls
        // onChanged(20).
        return [segments, onChanged](int index) { onChanged(segments[index].value); };
    }

    QList<MerovinSegment<T>> segments_;
};

// A row of equal-width chips.
class MerovinChoiceChipsBase : public QWidget {
    Q_OBJECT
public:
    MerovinChoiceChipsBase(const QStringList& labels, const QList<bool>& selected, std::function<void(int)> onIndex,
                           const QStringList& keys, QWidget* parent = nullptr);
};

template <typename T>
class MerovinChoiceChips : public MerovinChoiceChipsBase {
public:
    // Several chips can be selected at once. onChanged receives just the tapped value, not the new
    // set, so the owner decides whether that adds, removes or replaces a selection. T must be
    // usable in a QSet, which needs equality and a qHash.
    MerovinChoiceChips(const QList<MerovinChoice<T>>& choices, const QSet<T>& selected,
                       std::function<void(const T&)> onChanged, std::function<QString(const T&)> keyOf = {},
                       QWidget* parent = nullptr)
        : MerovinChoiceChipsBase(
              labels(choices), flags(choices, selected),
              [choices, onChanged](int i) {
                  if (onChanged) {
                      onChanged(choices[i].value);
                  }
              },
              keys(choices, keyOf), parent)
    {
    }

private:
    static QStringList labels(const QList<MerovinChoice<T>>& choices)
    {
        QStringList list;
        for (const auto& c : choices) {
            list << c.label;
        }
        return list;
    }
    // One flag per choice, in choice order, so the flags line up with the labels: choices a, b, c
    // with the set {c, a} give true, false, true. A selected value that is not among the choices
    // has no effect.
    static QList<bool> flags(const QList<MerovinChoice<T>>& choices, const QSet<T>& selected)
    {
        QList<bool> list;
        for (const auto& c : choices) {
            list << selected.contains(c.value);
        }
        return list;
    }
    // Without keyOf each choice still gets an entry, an empty string, and the base then keeps the
    // chip's default object name.
    static QStringList keys(const QList<MerovinChoice<T>>& choices, const std::function<QString(const T&)>& keyOf)
    {
        QStringList list;
        for (const auto& c : choices) {
            list << (keyOf ? keyOf(c.value) : QString());
        }
        return list;
    }
};

// A single toggle pill.
class MerovinPill : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinPill(const QString& label, bool selected, std::function<void()> onTap, const MerovinIcon& icon = {},
                QWidget* parent = nullptr);
};

// A non-empty key becomes the entry's object name. onSelected may be empty, in which case choosing
// the item just closes the menu.
struct MerovinMenuItem {
    QString key;
    MerovinIcon icon;
    QString label;
    std::function<void()> onSelected;
    bool destructive = false;
};

// An overflow button that opens a popup menu of actions.
class MerovinMenuButton : public QWidget {
    Q_OBJECT
public:
    MerovinMenuButton(const QString& tooltip, const QList<MerovinMenuItem>& items, QWidget* parent = nullptr);
    void open();
    QWidget* openMenu() const;

private:
    // Set once in the constructor. The popup reports positions in this list, so changing it while
    // a menu is open would make them point at other items.
    QList<MerovinMenuItem> items_;
    QWidget* button_;
};

// A settings row that picks one value in a choice sheet.
template <typename T>
class MerovinChoiceTile : public MerovinSettingsTile {
public:
    // data() runs before the base and scope_ are constructed, so it may store `this` for later but
    // must not use the tile yet. The tap handler it builds first uses the pointer on a tap.
    MerovinChoiceTile(const MerovinIcon& icon, const QString& title, const QList<MerovinChoice<T>>& choices,
                      const T& value, std::function<void(const T&)> onChanged, QWidget* parent = nullptr)
        : MerovinSettingsTile(data(this, icon, title, choices, value, onChanged), parent)
    {
    }

private:
    // Static with by-value parameters, so the coroutine frame owns the task and the callback
    // across the suspension, independent of the lambda that started it. If no value comes back,
    // onChanged is not called.
    static QCoro::Task<void> pick(QCoro::Task<std::optional<T>> picked, std::function<void(const T&)> onChanged)
    {
        const std::optional<T> value = co_await std::move(picked);
        if (value && onChanged) {
            onChanged(*value);
        }
    }
    static MerovinSettingsTileData data(MerovinChoiceTile* self, const MerovinIcon& icon, const QString& title,
                                        const QList<MerovinChoice<T>>& choices, const T& value,
                                        std::function<void(const T&)> onChanged)
    {
        MerovinSettingsTileData d;
        d.icon = icon;
        d.title = title;
        // A value missing from the choices gives -1 and leaves the subtitle unset instead of
        // indexing the list out of range.
        const int index = merovinChoiceIndex(choices, std::optional<T>(value));
        if (index >= 0) {
            d.subtitle = choices[index].label;
        }
        // The sheet opens with the value captured here at construction. A pick goes to onChanged
        // and does not alter this tile's subtitle or captured value.
        d.onTap = [self, choices, value, title, onChanged] {
            self->scope_.start([self, choices, value, title, onChanged] {
                return pick(showMerovinChoiceSheet<T>(self, choices, value, title), onChanged);
            });
        };
        return d;
    }

    TaskScope scope_{this};
};

} // namespace merovin
