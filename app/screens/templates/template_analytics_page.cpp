/*
 * Shows one template's analytics inside a hosted page that carries its own inner navigator. The
 * services arrive by value, and their push and openMember hooks are replaced before the
 * navigator's factory copies them, so pages opened from the analytics stack on this navigator
 * instead of the caller's.
 */
#include "app/screens/templates/template_analytics_page.h"

#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/members/member_details_opener.h"

#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

TemplateAnalyticsPage::TemplateAnalyticsPage(TemplateRecord record, AnalyticsScreenServices services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("template-analytics"));
    auto* container = new QWidget();
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(QMargins());
    // The hooks are copied into other objects and may be called after the container is gone; the
    // guarded pointer then reads null and they do nothing with it.
    QPointer<QWidget> holder(container);
    // The navigator is created further down, so it is looked up at call time. The hook owns the
    // page it is handed: with no navigator to take it, the page is deleted rather than leaked.
    services.push = [holder](QWidget* page) {
        auto* navigator = holder ? holder->findChild<DesktopInnerNavigator*>() : nullptr;
        if (navigator != nullptr) {
            navigator->push(page);
        } else {
            delete page;
        }
    };
    services.openMember = [holder](const QString& memberId) {
        if (holder) {
            openMemberDetails(holder, memberId);
        }
    };
    const QString id = templateText(record, "id").value_or(QString());
    const bool loyalty = templateTypeOf(record) == QStringLiteral("loyalty");
    auto* navigator = new DesktopInnerNavigator([id, loyalty, services]() -> QWidget* {
        if (loyalty) {
            return new LoyaltyAnalyticsScreen(id, services);
        }
        return new TemplateAnalyticsScreen(QStringList{id}, services);
    });
    navigator->setObjectName(QStringLiteral("template-analytics-navigator"));
    containerLayout->addWidget(navigator);
    const ScreenTexts texts(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new HostedPage(texts::analytics(*texts), container));
}

} // namespace merovin
