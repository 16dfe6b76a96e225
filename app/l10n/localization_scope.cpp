/*
 * Keeps a widget tree's texts, layout direction and toolkit translator in step with the provider's
 * locale. reload does the whole switch, once in the constructor and again on each provider change,
 * and widgets find the result by walking up their parents.
 */
#include "app/l10n/localization_scope.h"

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include "app/l10n/kit_localizations_fallback.h"
#include "app/l10n/locale_resolution.h"
#include "app/l10n/localization_provider.h"

namespace merovin {

LocalizationScope::LocalizationScope(QWidget* root, LocalizationProvider* provider)
    : QObject(root), root_(root), provider_(provider)
{
    // Loading before connecting means texts_ is set by the time construction ends; texts()
    // dereferences it without a check.
    reload();
    connect(provider_, &LocalizationProvider::changed, this, &LocalizationScope::reload);
}

LocalizationScope::~LocalizationScope()
{
    if (kitTexts_)
        QCoreApplication::removeTranslator(kitTexts_.get());
}

LocalizationScope* LocalizationScope::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = w->findChild<LocalizationScope*>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

void LocalizationScope::reload()
{
    const AppLocale& locale = provider_->locale();
    // The provider only ever holds application locales, so the lookup cannot fail here.
    texts_ = AppLocalizationsDelegate::load(
        AppLocalizationsDelegate::isSupported(locale) ? locale : AppLocale(QStringLiteral("en")));
    const Qt::LayoutDirection direction = isRightToLeft(locale) ? Qt::RightToLeft : Qt::LeftToRight;
    if (root_)
        root_->setLayoutDirection(direction);
    // Child windows such as dialogs do not inherit a parent widget's direction, so the
    // application's is set too.
    QGuiApplication::setLayoutDirection(direction);

    if (kitTexts_)
        QCoreApplication::removeTranslator(kitTexts_.get());
    kitTexts_ = KitLocalizationsFallback::load(locale);
    if (kitTexts_)
        QCoreApplication::installTranslator(kitTexts_.get());
    emit changed();
}

const AppLocalizations* AppLocalizations::of(const QWidget* widget)
{
    // The returned pointer belongs to the scope and dies at its next reload, so fetch it again
    // after changed().
    const LocalizationScope* scope = LocalizationScope::of(widget);
    return scope ? &scope->texts() : nullptr;
}

} // namespace merovin
