/*
 * Turns a list of labels into a wrapping row of tappable pills. The constructor makes each pill
 * with the local helper, which fixes its colours for the selected or unselected state, and hands
 * it a callback carrying its index. The row stores no selection and does not restyle itself on a
 * tap, so the owner has to build a new row to show a changed one.
 */
#include "app/widgets/analytics/analytics_pills.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_tap_target.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

namespace {

QWidget* pill(const QString& label, bool selected, std::function<void()> onTap)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    auto* target = new MerovinTapTarget;
    target->setObjectName(QStringLiteral("analyticsPill"));
    target->setAccessibleName(label);
    // Exposes the state as a dynamic property, since it otherwise shows only in the colours.
    target->setProperty("selected", selected);
    auto* layout = new QHBoxLayout(target);
    layout->setContentsMargins(QMargins(m.pillPaddingX, m.pillPaddingY, m.pillPaddingX, m.pillPaddingY));
    auto* text = new QLabel(label);
    text->setFont(merovinFont(MerovinFontRole::captionStrong));
    text->setStyleSheet(QStringLiteral("color: %1;")
                            .arg(selected ? palette::color(palette::kWhite).name() : QColor::fromRgba(m.grey).name()));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    target->setMinimumHeight(m.pillMinHeight);
    // Half the minimum height makes the ends semicircles at that height; a pill that grows taller
    // keeps the radius and gets straight pieces at its sides.
    target->setRadius(m.pillMinHeight / 2.0);
    target->setFill(QColor::fromRgba(selected ? m.pillSelected : m.hairline));
    target->setFocusable(true);
    target->setOnTap(std::move(onTap));
    return target;
}

} // namespace

// An index outside the list, such as the -1 that analyticsPills passes when no item matches,
// leaves every pill unselected.
AnalyticsPillRow::AnalyticsPillRow(const QStringList& labels, int selected, std::function<void(int)> onSelected,
                                   QWidget* parent)
    : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("analyticsPills"));
    QList<QWidget*> pills;
    for (int i = 0; i < labels.size(); ++i) {
        // The index is captured by value, so each pill reports its own position. onSelected is
        // invoked without a test and must hold a callable.
        pills << pill(labels[i], i == selected, [onSelected, i] { onSelected(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new MerovinWrapRow(pills, m.pillSpacing, m.pillSpacing, Qt::AlignLeading));
}

} // namespace merovin
