#pragma once

#include "app/models/analytics/loyalty_range.h"
#include "app/screens/analytics/analytics_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace merovin {

class AppLocalizations;

// The frame both analytics screens share: range pills and a refresh action, the loader, the failure panel
// with Retry, the "no members" panel and the report drawn at half opacity while a load runs (a short fade).
// The range comes from the shared preference and is stored when picked. The report's holder supersedes an
// older load, and ends its load with the screen; a failed load keeps a report of the same range and drops
// one of another. Rows are kept across refreshes, so focus and scroll place stay.
class AnalyticsReportScreen : public ScreenBase {
    Q_OBJECT
public:
    LoyaltyRange range() const { return range_; }
    bool loading() const { return holder_ != nullptr && holder_->isLoading(); }

    // Loads again (Retry, the refresh action, a changed range).
    void reload();
    // Picks a range: nothing when it is the current one.
    void pickRange(LoyaltyRange range);

protected:
    AnalyticsReportScreen(AnalyticsScreenServices services, QWidget* parent);

    // Takes the report's holder over (made before the first refresh): its changes refresh the screen, and
    // a report it lands that differs from the one shown builds the content again.
    void bindReport(std::unique_ptr<OneShotHolder> holder);
    // Starts the holder's load of `range`.
    virtual void loadRange(LoyaltyRange range) = 0;
    // Whether the holder has a report (of any range).
    virtual bool holdsReport() const = 0;
    virtual std::optional<LoyaltyRange> reportRange() const = 0;
    // Keeps the holder's report as the one shown: true when it differs from the one shown before.
    virtual bool takeReport() = 0;
    // The report shown: the holder's, but none after a failed load of another range until one lands.
    bool hasReport() const;
    // The report says there are no members (a members value of 0).
    virtual bool noMembers() const = 0;
    // The content below the pills for the stored report.
    virtual QWidget* buildContent(const AppLocalizations& texts, const QString& locale) = 0;

    // The content's report, metric or other input changed: the next refresh builds it again.
    void contentChanged();
    // Reads the range preference (the first build calls it).
    void restoreRange();

    void refresh() override;

    const AnalyticsScreenServices& services() const { return services_; }
    TaskScope& scope() { return scope_; }

private:
    QList<QWidget*> bodyRows(const AppLocalizations& texts, const QString& locale);
    void fadeTo(qreal opacity);

    AnalyticsScreenServices services_;
    LoyaltyRange range_ = LoyaltyRange::d30;
    std::unique_ptr<OneShotHolder> holder_;
    bool dropped_ = false;
    int contentVersion_ = 0;
    QScrollArea* scroll_ = nullptr;
    QPointer<QGraphicsOpacityEffect> fade_;
    QPointer<QPropertyAnimation> fadeAnimation_;
    qreal opacity_ = 1;
    TaskScope scope_{this};
};

} // namespace merovin
