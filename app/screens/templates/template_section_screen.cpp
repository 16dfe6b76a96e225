#include "app/screens/templates/template_section_screen.h"

#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_page.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/screens/templates/template_resources.h"

#include <QVBoxLayout>

namespace merovin {

TemplateSectionScreen::TemplateSectionScreen(const QString& section, const QString& templateName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("template-section-") + section);
    ensureTemplateResources();
    const ScreenTexts texts(this);
    QString title = texts::templates(*texts);
    QString icon = QStringLiteral("credit_card");
    if (section == QLatin1String("members")) {
        title = texts::members(*texts);
        icon = QStringLiteral("people");
    } else if (section == QLatin1String("settings")) {
        title = texts::templateHubSettingsTitle(*texts);
        icon = QStringLiteral("tune");
    } else if (section == QLatin1String("analytics")) {
        title = texts::analytics(*texts);
        icon = QStringLiteral("insights");
    } else if (section == QLatin1String("campaigns")) {
        title = texts::campaigns(*texts);
        icon = QStringLiteral("campaign");
    }
    MerovinPageData data;
    data.title = title;
    data.body = new MerovinEmptyState(MerovinIcon::outlined(icon), title, templateName);
    data.body->setObjectName(QStringLiteral("template-section-empty"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new MerovinPage(data));
}

} // namespace merovin
