/*
 * Hosts the analytics tab in a nested navigator inside a titled page and restarts that navigator
 * when the selection key changes. The push and openMember functions passed in are replaced by ones
 * that work from container_, so pages opened by the analytics screens stay within this page. The
 * container outlives each navigator, which follow deletes and creates anew.
 */
#include "app/screens/analytics/desktop_analytics_screen.h"

#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/analytics/analytics_tab.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/members/member_details_opener.h"

#include <QVBoxLayout>

namespace merovin {

DesktopAnalyticsScreen::DesktopAnalyticsScreen(GlobalTemplateProvider* selection, TemplatesProvider* templates,
                                               AnalyticsScreenServices services, QWidget* parent)
    : QWidget(parent), selection_(selection), templates_(templates), services_(std::move(services)),
      container_(new QWidget)
{
    setObjectName(QStringLiteral("desktopAnalyticsScreen"));
    auto* containerLayout = new QVBoxLayout(container_);
    containerLayout->setContentsMargins(QMargins());
    QPointer<QWidget> container(container_);
    // Looks the navigator up at the time of the call, because follow may have replaced it since
    // the function was made.
    services_.push = [container](QWidget* page) {
        auto* navigator = container ? container->findChild<DesktopInnerNavigator*>() : nullptr;
        if (navigator != nullptr) {
            navigator->push(page);
        } else {
            // The page was handed over to this function, so without a navigator to take it, it
            // must be deleted here or it would leak.
            delete page;
        }
    };
    services_.openMember = [container](const QString& memberId) {
        if (container) {
            openMemberDetails(container, memberId);
        }
    };
    ScreenTexts texts(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new HostedPage(texts::analytics(*texts), container_));
    if (selection_) {
        connect(selection_, &GlobalTemplateProvider::changed, this, &DesktopAnalyticsScreen::follow);
    }
    // Has to come after push and openMember are set, since follow copies services_ for the tab.
    follow();
}

QString DesktopAnalyticsScreen::selectionKey(const GlobalTemplateProvider* selection)
{
    if (selection == nullptr) {
        return QStringLiteral("|");
    }
    const auto& record = selection->selectedTemplateData();
    const std::optional<QString> type = record ? templateTypeOf(*record) : std::nullopt;
    // A loyalty template with the ids 7 and 9 gives "loyalty|7,9"; an absent type leaves the part
    // before the bar empty.
    return type.value_or(QString()) + QLatin1Char('|') + selection->selectedTemplateIds().join(QLatin1Char(','));
}

void DesktopAnalyticsScreen::follow()
{
    const QString key = selectionKey(selection_);
    // An unchanged key keeps the navigator together with the pages opened on it. The navigator_
    // test makes the first call build one whatever the key is.
    if (navigator_ && key == key_) {
        return;
    }
    key_ = key;
    delete navigator_;
    // The builder gets its own copies and does not capture this screen, so it can run whenever the
    // navigator needs it.
    QPointer<GlobalTemplateProvider> selection = selection_;
    QPointer<TemplatesProvider> templates = templates_;
    const AnalyticsScreenServices services = services_;
    navigator_ = new DesktopInnerNavigator(
        [selection, templates, services] { return new AnalyticsTab(selection, templates, services); });
    navigator_->setObjectName(QStringLiteral("analyticsNavigator"));
    container_->layout()->addWidget(navigator_);
}

} // namespace merovin
