#pragma once

#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/analytics/analytics_screen_services.h"
#include "app/screens/desktop/desktop_inner_navigator.h"

#include <QPointer>
#include <QWidget>

namespace merovin {

// The desktop shell's analytics page: a titled hosted page around a nested navigator that shows the
// analytics tab; a change of the selected template's type or of the selected ids ("type|ids") starts the
// navigator afresh, closing the pages opened from it.
class DesktopAnalyticsScreen : public QWidget {
    Q_OBJECT
public:
    DesktopAnalyticsScreen(GlobalTemplateProvider* selection, TemplatesProvider* templates,
                           AnalyticsScreenServices services, QWidget* parent = nullptr);

    // "type|id1,id2" of the current selection.
    static QString selectionKey(const GlobalTemplateProvider* selection);
    DesktopInnerNavigator* navigator() const { return navigator_; }
    const QString& key() const { return key_; }

private:
    void follow();

    QPointer<GlobalTemplateProvider> selection_;
    QPointer<TemplatesProvider> templates_;
    AnalyticsScreenServices services_;
    QWidget* container_;
    QPointer<DesktopInnerNavigator> navigator_;
    QString key_;
};

} // namespace merovin
