#include "app/screens/screen_base.h"

#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"

#include <QApplication>
#include <QBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

struct SwitchView {
    MerovinIcon icon;
    QString title;
    std::optional<QString> subtitle;
    bool reacts = false;
    bool readOnly = false;
    bool value = false;
    bool operator==(const SwitchView&) const = default;
};

struct SectionView {
    QString title;
    std::optional<QString> footer;
    bool operator==(const SectionView&) const = default;
};

bool holdsFocus(const QWidget* widget)
{
    const QWidget* focused = QApplication::focusWidget();
    return widget != nullptr && focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
}

bool takesFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
}

// The descendant named `name` when it takes focus, else the widget itself when it does, else its first
// descendant that does.
QWidget* focusTarget(QWidget* widget, const QString& name)
{
    if (!name.isEmpty() && widget->objectName() != name) {
        for (QWidget* child : widget->findChildren<QWidget*>(name)) {
            if (takesFocus(child)) {
                return child;
            }
        }
    }
    if (widget->focusPolicy() & Qt::TabFocus) {
        return widget;
    }
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (takesFocus(child)) {
            return child;
        }
    }
    return nullptr;
}

// Lays out its rows in order, relaid only when the list changes.
class RowBox : public QWidget {
public:
    RowBox(Qt::Orientation orientation, const QMargins& margins, int spacing)
        : layout_(
              new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
    {
        layout_->setContentsMargins(margins);
        layout_->setSpacing(spacing);
    }

    void setRows(const QList<QWidget*>& rows)
    {
        QList<QPointer<QWidget>> next;
        for (QWidget* row : rows) {
            next.append(row);
        }
        if (next == rows_) {
            return;
        }
        while (QLayoutItem* item = layout_->takeAt(0)) {
            delete item;
        }
        rows_ = next;
        for (QWidget* row : rows) {
            layout_->addWidget(row);
        }
    }

private:
    QBoxLayout* layout_;
    QList<QPointer<QWidget>> rows_;
};

} // namespace

ScreenBase::ScreenBase(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(QMargins());
}

ScreenBase::~ScreenBase() = default;

void ScreenBase::requestRefresh()
{
    pendingRefresh_.request();
}

void ScreenBase::refreshNow()
{
    runRefresh();
}

QWidget* ScreenBase::replace(Kept& kept, QWidget* fresh, std::any view)
{
    if (kept.widget) {
        if (holdsFocus(kept.widget)) {
            focusHandover_ = Handover{kept.widget, fresh, QApplication::focusWidget()->objectName()};
        }
        retired_.append(kept.widget);
    }
    kept.widget = fresh;
    kept.view = std::move(view);
    return fresh;
}

void ScreenBase::runRefresh()
{
    for (auto& entry : kept_) {
        entry.second.asked = false;
    }
    refresh();
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.asked && it->second.widget) {
            ++it;
            continue;
        }
        if (it->second.widget) {
            retired_.append(it->second.widget);
        }
        it = kept_.erase(it);
    }
    // The new row takes the focus before the one it replaces is hidden, so that hiding moves no focus (and
    // scrolls nothing).
    if (focusHandover_) {
        const Handover handover = *focusHandover_;
        focusHandover_.reset();
        QWidget* to = handover.to;
        if (to && holdsFocus(handover.from)) {
            if (!(to->isHidden() && to->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
                to->show();
            }
            if (QWidget* target = focusTarget(to, handover.focusedName)) {
                target->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    const QList<QPointer<QWidget>> retired = std::exchange(retired_, {});
    for (const QPointer<QWidget>& widget : retired) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
}

QWidget* ScreenBase::switchRow(const QString& key, const MerovinSwitchTileData& data)
{
    const SwitchView view{data.icon,     data.title, data.subtitle, static_cast<bool>(data.onChanged),
                          data.readOnly, data.value};
    return row(
        key, view, [&data] { return makeMerovinSwitchTile(data); },
        [&view](QWidget* widget, const SwitchView& before) {
            SwitchView flipped = before;
            flipped.value = view.value;
            return flipped == view && setMerovinSwitchTileValue(widget, view.value);
        });
}

MerovinSection* ScreenBase::section(const QString& key, const QString& title, const QList<QWidget*>& rows,
                                    const std::optional<QString>& footer, const std::function<QWidget*()>& trailing)
{
    const SectionView view{title, footer};
    QWidget* widget = row(
        key, view,
        [&] {
            MerovinSectionData data;
            data.title = title;
            data.footer = footer;
            data.trailing = trailing ? trailing() : nullptr;
            data.rows = rows;
            return new MerovinSection(data);
        },
        [&view](QWidget* kept, const SectionView& before) {
            if (before.footer.has_value() != view.footer.has_value()) {
                return false;
            }
            auto* shown = static_cast<MerovinSection*>(kept);
            shown->setTitle(view.title);
            if (view.footer) {
                shown->setFooter(*view.footer);
            }
            return true;
        });
    auto* shown = static_cast<MerovinSection*>(widget);
    shown->setRows(rows);
    return shown;
}

QWidget* ScreenBase::box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                         const QMargins& margins, int spacing)
{
    auto* shown = static_cast<RowBox*>(row(key, true, [&] { return new RowBox(orientation, margins, spacing); }));
    shown->setRows(rows);
    return shown;
}

void ScreenBase::showSections(const QString& title, std::optional<int> maxWidth, const QList<QWidget*>& sections,
                              const std::function<QList<QWidget*>()>& actions, const std::function<QWidget*()>& bottom)
{
    if (!page_) {
        MerovinPageData data;
        data.title = title;
        if (actions) {
            data.actions = actions();
        }
        if (bottom) {
            data.bottom = bottom();
        }
        data.maxWidth = maxWidth;
        data.sections = sections;
        page_ = new MerovinPage(data);
        layout_->addWidget(page_);
        return;
    }
    page_->appBar()->setTitle(title);
    page_->setSections(sections);
}

void ScreenBase::showPage(const QString& title, std::optional<int> maxWidth, QWidget* body,
                          const std::function<QList<QWidget*>()>& actions)
{
    if (!page_) {
        auto* holder = new RowBox(Qt::Vertical, QMargins(), 0);
        pageBody_ = holder;
        MerovinPageData data;
        data.title = title;
        if (actions) {
            data.actions = actions();
        }
        data.body = holder;
        data.maxWidth = maxWidth;
        page_ = new MerovinPage(data);
        layout_->addWidget(page_);
    } else {
        page_->appBar()->setTitle(title);
    }
    if (pageBody_) {
        static_cast<RowBox*>(pageBody_.data())->setRows(body != nullptr ? QList<QWidget*>{body} : QList<QWidget*>{});
    }
}

void ScreenBase::showBody(QWidget* body)
{
    if (body_ == body) {
        return;
    }
    if (body_) {
        layout_->removeWidget(body_);
    }
    body_ = body;
    if (body) {
        layout_->addWidget(body);
    }
}

} // namespace merovin
