#include "app/design/widgets/merovin_layout.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/design/theme/merovin_layout_metrics.h"

namespace merovin {

QHBoxLayout* merovinScrollingRow(QWidget* host, const QMargins& hostMargins, int spacing)
{
    auto* outer = new QHBoxLayout(host);
    outer->setContentsMargins(hostMargins);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(spacing);
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false); // setWidget turned it on
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    return row;
}

MerovinTileRow merovinTileRow(QWidget* host, const QMargins& margins, QWidget* leading)
{
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(margins);
    row->setSpacing(0);
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
        row->addSpacing(kLayoutMetrics.tileLeadingGap);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    return {row, texts};
}

MerovinArrangedBox::MerovinArrangedBox(const QList<QWidget*>& children, QSizePolicy::Policy horizontal, QWidget* parent)
    : QWidget(parent), children_(children)
{
    for (QWidget* child : children_) {
        child->setParent(this);
    }
    QSizePolicy policy(horizontal, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MerovinArrangedBox::setChildren(const QList<QWidget*>& children)
{
    if (children == children_) {
        return;
    }
    children_ = children;
    for (QWidget* child : children_) {
        if (child->parentWidget() != this) {
            child->setParent(this);
        }
        child->show();
    }
    updateGeometry();
    arrange(width(), true);
}

void MerovinArrangedBox::resizeEvent(QResizeEvent*)
{
    arrange(width(), true);
}

MerovinContentColumn::MerovinContentColumn(QWidget* child, std::optional<int> maxWidth, QWidget* parent)
    : QWidget(parent), child_(child), maxWidth_(maxWidth)
{
    if (child_) {
        child_->setParent(this);
    }
    setSizePolicy(child ? child->sizePolicy() : QSizePolicy());
}

void MerovinContentColumn::resizeEvent(QResizeEvent*)
{
    if (child_) {
        const int w = maxWidth_ ? qMin(*maxWidth_, width()) : width();
        child_->setGeometry(0, 0, w, height());
    }
}

QSize MerovinContentColumn::sizeHint() const
{
    return child_ ? child_->sizeHint() : QSize();
}

QSize MerovinContentColumn::minimumSizeHint() const
{
    return child_ ? child_->minimumSizeHint() : QSize();
}

bool MerovinContentColumn::hasHeightForWidth() const
{
    return child_ && child_->hasHeightForWidth();
}

int MerovinContentColumn::heightForWidth(int width) const
{
    const int w = maxWidth_ ? qMin(*maxWidth_, width) : width;
    return child_ ? child_->heightForWidth(w) : 0;
}

bool MerovinToolbarActions::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const MerovinToolbarActions*>(w)) {
            return true;
        }
    }
    return false;
}

MerovinAdaptiveGrid::MerovinAdaptiveGrid(const QList<QWidget*>& children, int spacing, QWidget* parent)
    : MerovinArrangedBox(children, QSizePolicy::Expanding, parent), spacing_(spacing)
{
}

int MerovinAdaptiveGrid::rowCount() const
{
    const qsizetype n = children_.size();
    return static_cast<int>(twoColumns_ ? (n + 1) / 2 : n);
}

int MerovinAdaptiveGrid::arrange(int width, bool apply) const
{
    const bool two = width >= kLayoutMetrics.twoColumnWidth;
    const auto heightOf = [](QWidget* w, int cellWidth) {
        return w->hasHeightForWidth() ? w->heightForWidth(cellWidth) : w->sizeHint().height();
    };
    int y = 0;
    if (two) {
        const int cell = (width - spacing_) / 2;
        for (qsizetype i = 0; i < children_.size(); i += 2) {
            QWidget* left = children_[i];
            QWidget* right = i + 1 < children_.size() ? children_[i + 1] : nullptr;
            const int h = qMax(heightOf(left, cell), right ? heightOf(right, cell) : 0);
            if (apply) {
                left->setGeometry(0, y, cell, h);
                if (right) {
                    right->setGeometry(cell + spacing_, y, width - cell - spacing_, h);
                }
            }
            y += h + spacing_;
        }
    } else {
        for (QWidget* child : children_) {
            const int h = heightOf(child, width);
            if (apply) {
                child->setGeometry(0, y, width, h);
            }
            y += h + spacing_;
        }
    }
    return children_.isEmpty() ? 0 : y - spacing_;
}

QSize MerovinAdaptiveGrid::sizeHint() const
{
    return {kLayoutMetrics.twoColumnWidth, arrange(kLayoutMetrics.twoColumnWidth, false)};
}

void MerovinAdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    twoColumns_ = width() >= kLayoutMetrics.twoColumnWidth;
    MerovinArrangedBox::resizeEvent(event);
}

} // namespace merovin
