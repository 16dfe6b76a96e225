#include "app/design/widgets/merovin_side_nav.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_focus_ring.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinSideNavBox::MerovinSideNavBox(bool selected, std::function<void()> onTap, bool collapsed, QWidget* parent)
    : MerovinTapTarget(parent), selected_(selected)
{
    setProperty("merovinSelected", selected);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 2, 12, 2);
    inner_ = new QWidget;
    inner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(inner_);
    auto* layout = new QHBoxLayout(inner_);
    layout->setContentsMargins(collapsed ? 0 : 14, 12, collapsed ? 0 : 14, 12);
    layout->setSpacing(0);
    setRadius(10);
    setHoverFill(Qt::transparent);
    setOnTap(std::move(onTap));
    connect(&MerovinFocusHighlight::instance(), &MerovinFocusHighlight::modeChanged, this,
            qOverload<>(&QWidget::update));
}

void MerovinSideNavBox::focusInEvent(QFocusEvent* event)
{
    focused_ = true;
    update();
    MerovinTapTarget::focusInEvent(event);
}

void MerovinSideNavBox::focusOutEvent(QFocusEvent* event)
{
    focused_ = false;
    update();
    MerovinTapTarget::focusOutEvent(event);
}

void MerovinSideNavBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(12, 2, -12, -2);
    p.setPen(Qt::NoPen);
    if (selected_) {
        p.setBrush(withOpacity(kAccent, 0.12));
        p.drawRoundedRect(box, 10, 10);
    }
    if (hovered_ && isActive()) {
        p.setBrush(withOpacity(kWhite, 0.04));
        p.drawRoundedRect(box, 10, 10);
    }
    if (focused_ && MerovinFocusHighlight::instance().isKeyboard()) {
        p.setPen(QPen(color(kAccent), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 10, 10);
    }
}

namespace {

QHBoxLayout* rowOf(MerovinSideNavBox* box)
{
    return static_cast<QHBoxLayout*>(box->contentHolder()->layout());
}

// The icon with the status dot at its bottom end corner.
class StatusIcon : public QWidget {
public:
    StatusIcon(const MerovinIcon& icon, const QColor& status) : icon_(icon), status_(status) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintMerovinIcon(p, QRectF(0, 0, 22, 22), icon_, color(kSecondary));
        const QRectF dot(22 + 3 - 11, 22 + 3 - 11, 11, 11);
        p.setPen(QPen(color(kPage), 2));
        p.setBrush(status_);
        p.drawEllipse(dot.adjusted(1, 1, -1, -1));
    }

private:
    MerovinIcon icon_;
    QColor status_;
};

} // namespace

MerovinSideNavTile::MerovinSideNavTile(const MerovinIcon& icon, const QString& label, bool selected,
                                       std::function<void()> onTap, bool collapsed, QWidget* parent)
    : MerovinSideNavBox(selected, std::move(onTap), collapsed, parent)
{
    const QColor fg = selected ? color(kAccent) : color(kSecondary);
    QHBoxLayout* row = rowOf(this);
    if (collapsed) {
        row->addStretch(1);
        row->addWidget(new MerovinIconView(icon, 22, fg));
        row->addStretch(1);
        setToolTip(label);
    } else {
        row->addWidget(new MerovinIconView(icon, 22, fg));
        row->addSpacing(14);
        row->addWidget(new MerovinText(label, merovinFont(14, selected ? 600 : 500), fg), 1);
    }
    setAccessibleName(label);
}

QString MerovinSideNavStatusTile::fullText(const QString& label, const QString& detail)
{
    const QString trimmed = detail.trimmed();
    return trimmed.isEmpty() ? label : label + QStringLiteral(" \u00B7 ") + trimmed;
}

MerovinSideNavStatusTile::MerovinSideNavStatusTile(const MerovinIcon& icon, const QString& label,
                                                   const QColor& statusColor, const QString& detail,
                                                   std::function<void()> onTap, bool collapsed, QWidget* parent)
    : MerovinSideNavBox(false, std::move(onTap), collapsed, parent)
{
    QHBoxLayout* row = rowOf(this);
    if (collapsed) {
        row->addStretch(1);
        row->addWidget(new StatusIcon(icon, statusColor));
        row->addStretch(1);
        setToolTip(fullText(label, detail));
    } else {
        row->addWidget(new StatusIcon(icon, statusColor));
        row->addSpacing(14);
        row->addWidget(new MerovinText(label, merovinFont(14, 500), color(kSecondary)), 1);
        if (!detail.trimmed().isEmpty()) {
            setToolTip(detail.trimmed());
        }
    }
    setAccessibleName(fullText(label, detail));
}

std::optional<QString> MerovinSideNavAccountTile::secondLine(const QString& name,
                                                             const std::optional<QString>& subtitle)
{
    const QString trimmed = subtitle.value_or(QString()).trimmed();
    if (trimmed.isEmpty() || trimmed == name) {
        return std::nullopt;
    }
    return trimmed;
}

QString MerovinSideNavAccountTile::description(const MerovinSideNavAccountData& d)
{
    QStringList parts;
    if (!d.trailingLabel.trimmed().isEmpty()) {
        parts << d.trailingLabel.trimmed();
    }
    parts << d.name;
    if (auto second = secondLine(d.name, d.subtitle)) {
        parts << *second;
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

MerovinSideNavAccountTile::MerovinSideNavAccountTile(const MerovinSideNavAccountData& d, QWidget* parent)
    : MerovinSideNavBox(d.selected, d.onTap, d.collapsed, parent)
{
    QHBoxLayout* row = rowOf(this);
    if (d.collapsed) {
        row->addStretch(1);
        if (d.avatar) {
            row->addWidget(d.avatar);
        }
        row->addStretch(1);
        setToolTip(description(d));
    } else {
        if (d.avatar) {
            row->addWidget(d.avatar);
        }
        row->addSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            new MerovinText(d.name, merovinFont(14, 600), d.selected ? color(kAccent) : QColor(Qt::white)));
        if (auto second = secondLine(d.name, d.subtitle)) {
            texts->addWidget(new MerovinText(*second, merovinFont(12), color(kSecondary)));
        }
        row->addLayout(texts, 1);
        row->addSpacing(8);
        auto* trailing = new MerovinIconView(d.trailingIcon, 20, d.selected ? color(kAccent) : color(kSecondary));
        if (!d.trailingLabel.trimmed().isEmpty()) {
            trailing->setToolTip(d.trailingLabel.trimmed());
            trailing->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        }
        row->addWidget(trailing);
    }
    setAccessibleName(description(d));
}

} // namespace merovin
