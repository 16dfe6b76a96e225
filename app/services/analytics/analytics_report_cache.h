#pragma once

#include "app/models/analytics/loyalty_analytics.h"
#include "app/models/analytics/template_analytics.h"
#include "platform/async/task_scope.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <map>

namespace merovin {

// The analytics reports of the session, one per request (the account, the templates, the range and the zone),
// so that opening a report again or switching back to a range shows the kept one at once. The service
// refreshes a kept report in the background, in this cache's scope; a failed refresh keeps the old one.
class AnalyticsReportCache : public QObject {
    Q_OBJECT
public:
    explicit AnalyticsReportCache(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<LoyaltyAnalytics> loyalty(const QString& key) const;
    std::optional<TemplateAnalytics> templates(const QString& key) const;
    void keep(const QString& key, const LoyaltyAnalytics& report);
    void keep(const QString& key, const TemplateAnalytics& report);
    void clear();

    // Starts a refresh of `key` unless one runs already; `make` returns the task that fetches and keeps it.
    template <typename Make>
    void refresh(const QString& key, Make make)
    {
        if (refreshing_.contains(key)) {
            return;
        }
        refreshing_.insert(key);
        scope_.start(std::move(make), [this, key] { refreshing_.remove(key); });
    }

private:
    std::map<QString, LoyaltyAnalytics> loyalty_;
    std::map<QString, TemplateAnalytics> templates_;
    QSet<QString> refreshing_;
    TaskScope scope_{this};
};

} // namespace merovin
