/*
 * Builds the frame of a screen: a title bar with a back button and actions, over a plain body, a
 * scrolling body or a scrolling list of sections. The back action is found by walking up the
 * parent chain, so the bar resolves it when shown and again when the enclosing back scope signals
 * a change. The title row's layout order is shared knowledge: refreshBack works at fixed positions
 * near the start, and setActions replaces what follows the title. The header add button likewise
 * picks its form from where it sits.
 */
#include "app/design/widgets/merovin_page.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinBackScope::MerovinBackScope(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
    }
}

void MerovinBackScope::setParentRoute(const std::optional<QString>& parentRoute, std::function<void()> onBack)
{
    // Compared before the old route is overwritten. Only a different route emits changed; a new
    // callback for the same route is stored without a signal.
    const bool differs = parentRoute != parentRoute_;
    parentRoute_ = parentRoute;
    // Without a parent route the callback is dropped, so a non-empty onBack() implies that a route
    // is set.
    onBack_ = parentRoute ? std::move(onBack) : std::function<void()>();
    if (differs) {
        emit changed();
    }
}

MerovinBackScope* MerovinBackScope::maybeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<const MerovinBackScope*>(w)) {
            return const_cast<MerovinBackScope*>(scope);
        }
    }
    return nullptr;
}

namespace {

MerovinRouteScope* routeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // MerovinRouteScope is not a QObject, so qobject_cast cannot find it; dynamic_cast crosses
        // from the widget to that second base.
        if (auto* route = dynamic_cast<MerovinRouteScope*>(const_cast<QWidget*>(w))) {
            return route;
        }
    }
    return nullptr;
}

} // namespace

std::function<void()> resolveMerovinBack(const QWidget* widget)
{
    if (MerovinRouteScope* route = routeOf(widget); route && route->impliesBackButton()) {
        // Whether the pop goes ahead is decided at the press, by maybePop. The lambda holds a
        // plain pointer, so it must not outlive the route.
        return [route] { route->maybePop(); };
    }
    if (MerovinBackScope* scope = MerovinBackScope::maybeOf(widget)) {
        // This may be an empty function, which refreshBack takes as no back button.
        return scope->onBack();
    }
    return {};
}

QWidget* MerovinBackScope::leadingOrNull(const QWidget* widget)
{
    MerovinBackScope* scope = maybeOf(widget);
    if (!scope || !scope->onBack()) {
        return nullptr;
    }
    // A route with its own back step takes precedence, as in resolveMerovinBack, so the scope
    // offers no second button.
    if (MerovinRouteScope* route = routeOf(widget); route && route->impliesBackButton()) {
        return nullptr;
    }
    // The button has no parent yet; the caller has to place it or delete it.
    return new MerovinBackButton(scope->onBack());
}

// Tests the same conditions as leadingOrNull, so the special spacing applies exactly when that
// function gives a button.
std::optional<int> MerovinBackScope::titleSpacingOrNull(const QWidget* widget)
{
    MerovinBackScope* scope = maybeOf(widget);
    if (!scope || !scope->onBack()) {
        return std::nullopt;
    }
    if (MerovinRouteScope* route = routeOf(widget); route && route->impliesBackButton()) {
        return std::nullopt;
    }
    return kPageMetrics.scopedTitleSpacing;
}

MerovinBackButton::MerovinBackButton(std::function<void()> onPressed, QWidget* parent)
    : MerovinIconButton(MerovinIcon::filled("arrow_back"), merovinKitText(MerovinKitText::back), std::move(onPressed),
                        false, false, parent)
{
    setObjectName("merovin-back-button");
    setFixedSize(kPageMetrics.backButton, kPageMetrics.backButton);
}

MerovinPageAppBar::MerovinPageAppBar(const QString& title, const QList<QWidget*>& actions, QWidget* bottom,
                                     std::optional<int> maxWidth, QWidget* parent)
    : QWidget(parent), bottom_(bottom), title_(title)
{
    const MerovinPageMetrics& m = kPageMetrics;
    setObjectName("merovin-page-app-bar");
    setAttribute(Qt::WA_OpaquePaintEvent); // its paint fills all of it
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // HeaderAddButton looks for this type of holder to choose its form, so the actions must sit
    // inside it.
    titleRow_ = new MerovinToolbarActions;
    titleRow_->setFixedHeight(m.appBarHeight);
    auto* row = new QHBoxLayout(titleRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This gap is item 0 of the row and stays there; the back button and its gap go in at 1 and 2,
    // which moves the title from 1 to 3.
    leadingGap_ = new QWidget;
    leadingGap_->setFixedWidth(m.titleInset);
    row->addWidget(leadingGap_);
    titleText_ = new MerovinText(title, merovinFont(m.title), Qt::white);
    titleText_->setObjectName("merovin-page-title");
    titleText_->setAccessibleName(title);
    row->addWidget(titleText_, 1);
    addActions(row, actions);
    auto* bar = new MerovinContentColumn(titleRow_, maxWidth);
    bar->setFixedHeight(m.appBarHeight);
    column->addWidget(bar);
    if (bottom_) {
        column->addWidget(bottom_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
}

int MerovinPageAppBar::preferredHeight() const
{
    return kPageMetrics.appBarHeight + (bottom_ ? bottom_->sizeHint().height() : 0);
}

void MerovinPageAppBar::setTitle(const QString& title)
{
    title_ = title;
    titleText_->setText(title);
    titleText_->setAccessibleName(title);
}

bool MerovinPageAppBar::hasBackButton() const
{
    return backButton_ != nullptr;
}

void MerovinPageAppBar::showEvent(QShowEvent* event)
{
    // The parent chain is not known in the constructor, so the back action is resolved at each
    // show.
    refreshBack();
    QWidget::showEvent(event);
}

void MerovinPageAppBar::addActions(QHBoxLayout* row, const QList<QWidget*>& actions)
{
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Gaps lie between actions, plus one after the last: three actions add six items to the
        // row.
        if (i > 0) {
            row->addSpacing(kPageMetrics.actionGap);
        }
        row->addWidget(actions[i]);
    }
    if (!actions.isEmpty()) {
        row->addSpacing(kPageMetrics.actionsEndGap);
    }
}

void MerovinPageAppBar::setActions(const QList<QWidget*>& actions)
{
    auto* row = static_cast<QHBoxLayout*>(titleRow_->layout());
    // Everything after the title is the actions and their gaps.
    const int title = row->indexOf(titleText_);
    // Each takeAt moves the rest down, so the same index is taken until the title is last. Finding
    // the title by indexOf makes this work with or without the back button.
    while (row->count() > title + 1) {
        QLayoutItem* item = row->takeAt(title + 1);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion is delayed so that an action can call setActions from its own handler. The
            // new list must hold none of the old widgets, since those are about to go.
            widget->deleteLater();
        }
        delete item;
    }
    addActions(row, actions);
    for (QWidget* action : actions) {
        action->show();
    }
}

void MerovinPageAppBar::refreshBack()
{
    auto* row = static_cast<QHBoxLayout*>(titleRow_->layout());
    const std::function<void()> back = resolveMerovinBack(this);
    if (backButton_) {
        // Back button, and the gaps around it, are rebuilt.
        row->removeWidget(backButton_);
        // Deleting also clears the QPointer, so hasBackButton answers false if no new button
        // follows.
        delete backButton_;
        // With the button gone, its gap has moved from index 2 to 1. Left in place, it would add
        // up with each refresh.
        delete row->takeAt(1);
    }
    if (back) {
        leadingGap_->setFixedWidth(kPageMetrics.backTitleInset);
        backButton_ = new MerovinBackButton(back);
        row->insertWidget(1, backButton_);
        row->insertSpacing(2, kPageMetrics.backTitleGap);
    } else {
        leadingGap_->setFixedWidth(kPageMetrics.titleInset);
    }
    if (MerovinBackScope* scope = MerovinBackScope::maybeOf(this)) {
        // This runs at each show, and UniqueConnection keeps repeated runs from connecting the
        // same slot again.
        connect(scope, &MerovinBackScope::changed, this, &MerovinPageAppBar::refreshBack, Qt::UniqueConnection);
    }
}

void MerovinPageAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color(kPage));
    // With a bar 56 px high and a line of 1 px, the line covers row 55. A bar with a bottom widget
    // gets no line.
    if (!bottom_) {
        const MerovinPageMetrics& m = kPageMetrics;
        p.fillRect(QRect(0, m.appBarHeight - m.line, width(), m.line), color(kLine));
    }
}

MerovinPage::MerovinPage(const MerovinPageData& d, QWidget* parent) : QWidget(parent)
{
    setObjectName("merovin-page");
    // Its paint fills all of it: nothing beneath is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new MerovinPageAppBar(d.title, d.actions, d.bottom, d.maxWidth);
    column->addWidget(appBar_);
    QWidget* content = nullptr;
    const auto scrolling = [](QWidget* inner) {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(inner);
        scroll->viewport()->setAutoFillBackground(false);
        // QScrollArea::setWidget turns the background fill on, so it must be turned off after that
        // call for the page colour to show through.
        inner->setAutoFillBackground(false);
        return scroll;
    };
    // Sections win over a body, and the footer is used only with them. An empty list still counts
    // as sections, so setSections can fill it later.
    if (d.sections) {
        auto* list = new QWidget;
        sectionsLayout_ = new QVBoxLayout(list);
        sectionsLayout_->setContentsMargins(kPageMetrics.sectionsPadding);
        sectionsLayout_->setSpacing(kPageMetrics.sectionsSpacing);
        sections_ = *d.sections;
        footer_ = d.footer;
        // The layout is filled before the list goes into the scroll area.
        placeSections();
        content = scrolling(list);
    } else if (d.body) {
        if (d.scrollable) {
            auto* padded = new QWidget;
            auto* layout = new QVBoxLayout(padded);
            layout->setContentsMargins(kPageMetrics.bodyPadding);
            layout->addWidget(d.body);
            layout->addStretch(1);
            content = scrolling(padded);
        } else {
            content = d.body;
        }
    }
    if (content) {
        column->addWidget(new MerovinContentColumn(content, d.maxWidth), 1);
    } else {
        column->addStretch(1);
    }
}

void MerovinPage::placeSections()
{
    QVBoxLayout* layout = sectionsLayout_;
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        if (i > 0) {
            layout->addSpacing(kPageMetrics.sectionGap);
        }
        layout->addWidget(sections_[i]);
    }
    if (footer_) {
        if (!sections_.isEmpty()) {
            layout->addSpacing(kPageMetrics.sectionGap);
        }
        layout->addWidget(footer_);
    }
    // Takes up the spare height, so a short list stays at the top.
    layout->addStretch(1);
}

void MerovinPage::setSections(const QList<QWidget*>& sections)
{
    // Pages built without sections have no such layout and ignore the call; an equal list in the
    // same order changes nothing.
    if (!sectionsLayout_ || sections == sections_) {
        return;
    }
    while (QLayoutItem* item = sectionsLayout_->takeAt(0)) {
        // Deletes the layout items only. The widgets live on as children of the list, and
        // placeSections adds the footer, gaps and stretch anew.
        delete item;
    }
    sections_ = sections;
    placeSections();
}

void MerovinPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color(kPage));
}

HeaderAddButton::HeaderAddButton(std::function<void()> onTap, const QString& tooltip, QWidget* parent)
    : MerovinTapTarget(parent)
{
    const MerovinHeaderAddMetrics& m = kHeaderAddMetrics;
    setObjectName("header-add-button");
    setFixedSize(m.face, m.face);
    setRadius(m.radius);
    setFill(color(kFilled));
    setHoverFill(color(kFilledHover));
    setOnTap(std::move(onTap));
    if (!tooltip.isEmpty()) {
        setToolTip(tooltip);
        setAccessibleName(tooltip);
    }
    setFocusRing(m.radius, m.ringGap);
    applyForm();
}

bool HeaderAddButton::event(QEvent* event)
{
    // Its form follows where it sits: a page's actions are placed before the page is, so it is known when shown.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // Runs before the base class handles the event, so the size already fits the new place.
        applyForm();
    }
    return MerovinTapTarget::event(event);
}

void HeaderAddButton::applyForm()
{
    const bool desktop = MerovinDesktopScope::of(this);
    setFocusable(desktop);
    setDimmed(desktop && !onTap);
    // End padding outside a page's title row (and always in the compact form).
    const bool inToolbar = desktop && MerovinToolbarActions::of(this);
    // The painted face keeps its size at the left edge, so any width beyond it in the compact form
    // is empty space on the right.
    setFixedSize(inToolbar ? kHeaderAddMetrics.face : kHeaderAddMetrics.compactWidth, kHeaderAddMetrics.face);
}

void HeaderAddButton::paintEvent(QPaintEvent*)
{
    const MerovinHeaderAddMetrics& m = kHeaderAddMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn from the metrics and not from rect(), as the widget can be wider than its face.
    const QRectF face(0, 0, m.face, m.face);
    p.setPen(Qt::NoPen);
    p.setBrush(isActive() && hovered_ ? color(kFilledHover) : color(kFilled));
    p.drawRoundedRect(face, m.radius, m.radius);
    paintMerovinIcon(p, QRectF(m.iconInset, m.iconInset, m.icon, m.icon), MerovinIcon::filled("add"), Qt::white);
}

} // namespace merovin
