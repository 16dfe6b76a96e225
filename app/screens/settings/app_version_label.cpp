/*
 * Shows the installed version as a caption: the constructor styles an empty label and starts
 * load() in the label's own scope, which sets the text once the version has arrived.
 */
#include "app/screens/settings/app_version_label.h"

#include "app/config/build_info.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/settings/settings_rules.h"

namespace merovin {

QCoro::Task<QString> installedAppVersion()
{
    co_return installedVersionText(BuildInfo::version(), BuildInfo::buildNumber());
}

AppVersionLabel::AppVersionLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("app-version-label"));
    setFont(merovinFont(MerovinFontRole::caption));
    const QColor grey = palette::color(palette::kSecondary);
    setStyleSheet(QStringLiteral("color:%1;").arg(grey.name()));
    scope_.start([this] { return load(); });
}

QCoro::Task<> AppVersionLabel::load()
{
    QString version;
    try {
        version = co_await installedAppVersion();
    } catch (const std::exception&) {
        // Returning before setText() leaves the label blank; an empty version below is treated the
        // same way, so no caption appears without a number.
        co_return;
    }
    if (version.isEmpty()) {
        co_return;
    }
    setText(texts::appVersion(*ScreenTexts(this), version));
}

} // namespace merovin
