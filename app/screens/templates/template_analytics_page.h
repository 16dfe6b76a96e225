#pragma once

#include "app/models/template_record.h"
#include "app/screens/analytics/analytics_screen_services.h"

#include <QWidget>

namespace merovin {

// What the template hub's Analytics card opens: the analytics page of that one template, the loyalty analytics
// for a loyalty card, else the analytics of the template alone; member lists opened from it stack on its own
// navigator.
class TemplateAnalyticsPage : public QWidget {
    Q_OBJECT
public:
    TemplateAnalyticsPage(TemplateRecord record, AnalyticsScreenServices services, QWidget* parent = nullptr);
};

} // namespace merovin
