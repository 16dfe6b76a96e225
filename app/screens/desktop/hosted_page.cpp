/*
 * Wraps compact screens so that they can stand as desktop pages, and picks the template such a
 * screen works on. With a title the screen sits in the capped column inside a kit page; without
 * one it sits in a column that can draw a rule over it. On both paths the themed host surrounds
 * the column, and the page's member opener turns a member id into a route.
 */
#include "app/screens/desktop/hosted_page.h"

#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_page.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/router/router.h"
#include "app/screens/desktop/desktop_nav_destinations.h"
#include "app/screens/desktop/desktop_shell_metrics.h"
#include "app/screens/members/member_details_opener.h"
#include "platform/json/json.h"

#include <QVBoxLayout>

namespace merovin {

MobileScreenHost::MobileScreenHost(QWidget* hosted, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobile-screen-host"));
    MerovinDesktopScope::setMarked(this, true);
    applyMerovinTheme(this, merovinKitTheme());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (hosted != nullptr) {
        layout->addWidget(hosted);
    }
}

HostedPhoneColumn::HostedPhoneColumn(QWidget* hosted, bool rule, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MerovinContentColumn(hosted, shell::kHostedColumn, this));
    if (rule) {
        rule_ = new QWidget(this);
        rule_->setObjectName(QStringLiteral("hosted-app-bar-rule"));
        // The rule lies on top of the hosted screen, so it lets clicks through to what is under
        // it.
        rule_->setAttribute(Qt::WA_TransparentForMouseEvents);
        rule_->setAutoFillBackground(true);
        QPalette colours = rule_->palette();
        colours.setColor(QPalette::Window, QColor(palette::kLine));
        rule_->setPalette(colours);
        rule_->raise();
    }
}

void HostedPhoneColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the rule, so its width is set by hand here, and it is raised again to stay
    // above the column.
    if (rule_ != nullptr) {
        rule_->setGeometry(0, shell::kHostedRuleTop, width(), 1);
        rule_->raise();
    }
}

// `rule` counts for the untitled form alone; with a title it is ignored.
HostedPage::HostedPage(const std::optional<QString>& title, QWidget* hosted, bool rule, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hosted-page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (title) {
        MerovinPageData page;
        page.title = *title;
        page.body = new MobileScreenHost(new MerovinContentColumn(hosted, shell::kHostedColumn));
        layout->addWidget(new MerovinPage(page, this));
    } else {
        layout->addWidget(new MobileScreenHost(new HostedPhoneColumn(hosted, rule), this));
    }
    new MemberDetailsOpener(this, [this](const QString& memberId) {
        // The context is looked up at the time of the call; without a context or a router the
        // request is dropped.
        AppContext* context = AppContext::of(this);
        if (context != nullptr && context->router != nullptr) {
            context->router->go(QStringLiteral("/members/") + memberId);
        }
    });
}

std::optional<Json> resolveActiveTemplate(const std::optional<Json>& storedData,
                                          const std::optional<QString>& selectedId, const Json& templates)
{
    if (!selectedId) {
        return std::nullopt;
    }
    if (const Json* found = templateWithId(templates, *selectedId)) {
        return *found;
    }
    if (storedData && storedData->is_object()) {
        // The stored data may carry another id, so a copy gets the selected one and the caller's
        // data stays unchanged: selection "t7" with stored {"id": "t1"} returns {"id": "t7"}.
        Json copy = *storedData;
        copy["id"] = selectedId->toStdString();
        return copy;
    }
    return std::nullopt;
}

} // namespace merovin
