#include "app/screens/templates/template_web_offer.h"

#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/log/log_categories.h"
#include "app/screens/templates/template_hub_rules.h"
#include "platform/os/url_launcher.h"

#include <QPointer>

namespace merovin {

namespace {

QCoro::Task<bool> openInBrowser(std::shared_ptr<UrlLauncher> launcher, std::optional<QUrl> address, bool* opened)
{
    *opened = launcher && address && launcher->open(*address);
    co_return true;
}

} // namespace

QCoro::Task<> offerTemplateOnWeb(QWidget* host, std::shared_ptr<UrlLauncher> launcher, QString webHost,
                                 QString templateId)
{
    const ScreenTexts texts(host);
    const std::optional<QUrl> address = templateWebAddress(webHost, templateId);
    const QString shown = address
                              ? address->toString(QUrl::FullyEncoded)
                              : webHost + QStringLiteral("/app/template/") + templateId + QStringLiteral("/overview");
    bool opened = false;
    MerovinConfirmAction action = [launcher, address, flag = &opened] {
        return openInBrowser(launcher, address, flag);
    };
    MerovinConfirmOptions options;
    options.confirmKey = QStringLiteral("template-web-confirm");
    QPointer<QWidget> guard(host);
    const bool confirmed = co_await showConfirmSheet(
        host, texts::goToWebPlatform(*texts), MerovinIcon::outlined(QStringLiteral("open_in_new")),
        texts::templateCreationWebPlatform(*texts), action, texts::viewTemplate(*texts), options);
    if (confirmed && !opened && guard) {
        qCInfo(lcTemplates) << "the web platform did not open";
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        showMerovinToast(guard, texts::couldNotLaunchUrl(*texts, shown), toast);
    }
}

} // namespace merovin
