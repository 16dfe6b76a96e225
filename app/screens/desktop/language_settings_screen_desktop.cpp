/*
 * Puts the compact language screen and a full-width rule on one desktop page and keeps the
 * screen's back button in step with the surrounding back scope. The layout places the screen,
 * while the rule is placed by hand at construction and on each resize. Each show resolves the back
 * action anew and subscribes to later changes of the scope.
 */
#include "app/screens/desktop/language_settings_screen_desktop.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_page.h"
#include "app/screens/mobile/language_settings_screen.h"

namespace merovin {

namespace {
constexpr int kColumnMaxWidth = 880;
constexpr int kRuleTop = 55;
} // namespace

DesktopLanguageScreen::DesktopLanguageScreen(LocalizationProvider* provider, QWidget* parent)
    : QWidget(parent), screen_(new LanguageSettingsScreen(provider, this)), rule_(new QWidget(this))
{
    setObjectName(QStringLiteral("desktop-language-screen"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    screen_->setMaximumWidth(kColumnMaxWidth);
    // Up to 880 px for the screen; any width beyond that stays empty at the end.
    row->addWidget(screen_, 1);
    row->addStretch(0);

    // The rule lies over the layout, under the hosted screen's 56 px app bar.
    rule_->setObjectName(QStringLiteral("hosted-app-bar-rule"));
    rule_->setAttribute(Qt::WA_TransparentForMouseEvents);
    rule_->setAutoFillBackground(true);
    QPalette p = rule_->palette();
    p.setColor(QPalette::Window, palette::color(palette::kLine));
    rule_->setPalette(p);
    rule_->setGeometry(0, kRuleTop, width(), 1);
    rule_->raise();
}

void DesktopLanguageScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rule is outside the layout; without this it would keep its old width.
    rule_->setGeometry(0, kRuleTop, event->size().width(), 1);
    rule_->raise();
}

void DesktopLanguageScreen::showEvent(QShowEvent* event)
{
    refreshBack();
    QWidget::showEvent(event);
}

void DesktopLanguageScreen::refreshBack()
{
    screen_->setBackAction(resolveMerovinBack(this));
    if (MerovinBackScope* scope = MerovinBackScope::maybeOf(this)) {
        // This runs on each show and each change, so the unique connection keeps one subscription
        // per scope instead of adding another each time.
        connect(scope, &MerovinBackScope::changed, this, &DesktopLanguageScreen::refreshBack, Qt::UniqueConnection);
    }
}

} // namespace merovin
