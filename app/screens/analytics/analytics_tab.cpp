/*
 * Maps the current template selection to one analytics screen and swaps that screen when the
 * selection calls for another. Changes of the selection or of the templates, and a picked pill,
 * all run through rebuild, which derives a key, compares it with key_ and replaces the screen on a
 * difference. The pills are made anew on each run, so they follow changed names while the screen
 * below them stays. Without a selected template the key is empty and no screen is shown.
 */
#include "app/screens/analytics/analytics_tab.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/widgets/analytics/analytics_pills.h"

#include <QVBoxLayout>

namespace merovin {

AnalyticsTab::AnalyticsTab(GlobalTemplateProvider* selection, TemplatesProvider* templates,
                           AnalyticsScreenServices services, QWidget* parent)
    : QWidget(parent), selection_(selection), templates_(templates), services_(std::move(services)),
      layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("analyticsTab"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgba(kAnalyticsMetrics.background));
    setPalette(dark);
    layout_->setContentsMargins(QMargins());
    layout_->setSpacing(0);
    if (selection_) {
        connect(selection_, &GlobalTemplateProvider::changed, this, &AnalyticsTab::rebuild);
    }
    if (templates_) {
        connect(templates_, &TemplatesProvider::changed, this, &AnalyticsTab::rebuild);
    }
    rebuild();
}

QMap<QString, QString> AnalyticsTab::namesOf(const QStringList& ids, const TemplateList& templates)
{
    QMap<QString, QString> names;
    for (const TemplateRecord& record : templates) {
        const std::optional<QString> id = templateIdOf(record);
        if (!id) {
            continue;
        }
        const QString name = templateText(record, "name").value_or(QString()).trimmed();
        // A blank name is left out of the map, so the pill of that template falls back to its id.
        if (ids.contains(*id) && !name.isEmpty()) {
            names[*id] = name;
        }
    }
    return names;
}

void AnalyticsTab::pick(const QString& id)
{
    // The pick is remembered even when the selection later loses this id; rebuild ignores it until
    // the id is selected again.
    picked_ = id;
    rebuild();
}

void AnalyticsTab::rebuild()
{
    const std::optional<QString> selected = selection_ ? selection_->selectedTemplateId() : std::nullopt;
    QString key;
    QStringList ids;
    bool loyalty = false;
    QString shown;
    if (selected) {
        ids = selection_->selectedTemplateIds();
        const auto& record = selection_->selectedTemplateData();
        loyalty = record && templateTypeOf(*record) == QStringLiteral("loyalty");
        if (loyalty) {
            // With A and B selected, A as the main one and B picked, the key is "loyalty:B". If
            // the selection becomes A and C, the pick no longer counts and the key is "loyalty:A".
            shown = picked_ && ids.contains(*picked_) ? *picked_ : *selected;
            key = QStringLiteral("loyalty:") + shown;
        } else {
            // The order of the ids is part of the key: "set:A,B" and "set:B,A" are different
            // screens.
            key = QStringLiteral("set:") + ids.join(QLatin1Char(','));
        }
    }
    if (pills_) {
        delete pills_;
    }
    // The second condition covers a screen that was destroyed elsewhere: the QPointer is then
    // null, and the same key has to build it again.
    if (key != key_ || (!screen_ && !key.isEmpty())) {
        delete screen_;
        key_ = key;
        if (!key.isEmpty()) {
            screen_ = loyalty ? static_cast<QWidget*>(new LoyaltyAnalyticsScreen(shown, services_))
                              : new TemplateAnalyticsScreen(ids, services_);
            layout_->addWidget(screen_, 1);
        }
    }
    // A single loyalty template leaves nothing to choose, and a set is analysed as a whole, so
    // neither gets pills.
    if (loyalty && ids.size() >= 2) {
        const QMap<QString, QString> names = namesOf(ids, templates_ ? templates_->templates() : TemplateList{});
        QPointer<AnalyticsTab> self(this);
        QWidget* pills = analyticsPills<QString>(
            ids, shown, [names](const QString& id) { return names.value(id, id); },
            [self](const QString& id) {
                if (self) {
                    self->pick(id);
                }
            });
        pills->setObjectName(QStringLiteral("templatePills"));
        const int margin = kAnalyticsMetrics.screenMargin;
        pills->setContentsMargins(QMargins(margin, margin, margin, 0));
        // Index 0 puts the pills above the screen, which was added earlier and takes the stretch.
        layout_->insertWidget(0, pills);
        pills_ = pills;
    }
}

} // namespace merovin
