#include "app/design/widgets/merovin_kit_texts.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"

namespace merovin {

namespace {
MerovinKitTextLookup& lookup()
{
    static MerovinKitTextLookup current;
    return current;
}
} // namespace

QString merovinKitTextEnglish(MerovinKitText key)
{
    switch (key) {
    case MerovinKitText::close:
        return QStringLiteral("Close");
    case MerovinKitText::cancel:
        return QStringLiteral("Cancel");
    case MerovinKitText::retry:
        return QStringLiteral("Retry");
    case MerovinKitText::loadMore:
        return QStringLiteral("Load More");
    case MerovinKitText::showPassword:
        return QStringLiteral("Show password");
    case MerovinKitText::hidePassword:
        return QStringLiteral("Hide password");
    case MerovinKitText::decrease:
        return QStringLiteral("Decrease");
    case MerovinKitText::increase:
        return QStringLiteral("Increase");
    case MerovinKitText::enterPhoneNumber:
        return QStringLiteral("Enter phone number");
    case MerovinKitText::invalidPhoneNumber:
        return QStringLiteral("Enter a valid phone number");
    case MerovinKitText::fieldRequired:
        return QStringLiteral("This field is required");
    case MerovinKitText::somethingWentWrong:
        return QStringLiteral("Something went wrong. Please try again.");
    case MerovinKitText::back:
        return QStringLiteral("Back");
    case MerovinKitText::clear:
        return QStringLiteral("Clear");
    case MerovinKitText::search:
        return QStringLiteral("Search");
    case MerovinKitText::ok:
        return QStringLiteral("OK");
    case MerovinKitText::selectDate:
        return QStringLiteral("Select date");
    case MerovinKitText::selectDateRange:
        return QStringLiteral("Select range");
    case MerovinKitText::selectTime:
        return QStringLiteral("Select time");
    case MerovinKitText::enterTime:
        return QStringLiteral("Enter time");
    case MerovinKitText::switchToTimeInput:
        return QStringLiteral("Switch to text input mode");
    case MerovinKitText::switchToTimeDial:
        return QStringLiteral("Switch to dial picker mode");
    }
    return {};
}

namespace {

// The catalogue text of the current application language; empty for the toolkit's own texts.
QString catalogueText(MerovinKitText key)
{
    std::unique_ptr<AppLocalizations> l10n;
    try {
        l10n = lookupAppLocalizations(AppL10n::locale());
    } catch (const UnsupportedLocaleError&) {
        return {};
    }
    switch (key) {
    case MerovinKitText::close:
        return l10n->close();
    case MerovinKitText::cancel:
        return l10n->cancel();
    case MerovinKitText::retry:
        return l10n->retry();
    case MerovinKitText::loadMore:
        return l10n->loadMore();
    case MerovinKitText::showPassword:
        return l10n->showPassword();
    case MerovinKitText::hidePassword:
        return l10n->hidePassword();
    case MerovinKitText::decrease:
        return l10n->decrease();
    case MerovinKitText::increase:
        return l10n->increase();
    case MerovinKitText::enterPhoneNumber:
        return l10n->enterPhoneNumber();
    case MerovinKitText::invalidPhoneNumber:
        return l10n->invalidPhoneNumber();
    case MerovinKitText::fieldRequired:
        return l10n->fieldRequired();
    case MerovinKitText::somethingWentWrong:
        return l10n->somethingWentWrong();
    default:
        return {};
    }
}

} // namespace

QString merovinKitText(MerovinKitText key)
{
    const QString text = lookup() ? lookup()(key) : catalogueText(key);
    return text.isEmpty() ? merovinKitTextEnglish(key) : text;
}

void setMerovinKitTextLookup(MerovinKitTextLookup next)
{
    lookup() = std::move(next);
}

} // namespace merovin
