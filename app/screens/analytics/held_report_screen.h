#pragma once

#include "app/providers/analytics_report_holder.h"
#include "app/screens/analytics/analytics_report_screen.h"

#include <memory>
#include <optional>

namespace merovin {

// An analytics screen over one report holder: the picked range loads into it, and a report it lands stays
// the one shown until a different one lands.
template <typename Report>
class HeldReportScreen : public AnalyticsReportScreen {
public:
    const std::optional<Report>& report() const { return report_; }

protected:
    using AnalyticsReportScreen::AnalyticsReportScreen;

    // Takes the holder over (made before the first refresh).
    void holdReports(std::unique_ptr<AnalyticsReportHolder<Report>> holder)
    {
        reports_ = holder.get();
        bindReport(std::move(holder));
    }

    void loadRange(LoyaltyRange range) override
    {
        if (reports_ != nullptr) {
            reports_->load(range);
        }
    }
    bool holdsReport() const override { return reports_ != nullptr && reports_->value().has_value(); }
    std::optional<LoyaltyRange> reportRange() const override
    {
        return holdsReport() ? std::optional<LoyaltyRange>(reports_->value()->range) : std::nullopt;
    }
    bool takeReport() override
    {
        if (reports_ == nullptr || reports_->value() == report_) {
            return false;
        }
        report_ = reports_->value();
        return true;
    }
    bool noMembers() const override
    {
        return report_ && report_->kpis.members && report_->kpis.members->value && *report_->kpis.members->value == 0;
    }

    // The report the content shows.
    std::optional<Report> report_;

private:
    AnalyticsReportHolder<Report>* reports_ = nullptr;
};

} // namespace merovin
