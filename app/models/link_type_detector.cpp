/*
 * Sorts a typed text into one of five link kinds by running ordered pattern tests, then pairs that
 * kind with its type id, scheme and default label. detectLinkType trims the text, kindOf picks the
 * kind and linkOfKind builds the result, so a caller that already knows the kind can go straight
 * to linkOfKind. The tests overlap, and the first match wins.
 */
#include "app/models/link_type_detector.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/link_texts.h"

#include <QRegularExpression>
#include <algorithm>

namespace merovin {

namespace {

bool containsSpace(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

int digitCount(const QString& text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }));
}

PassLinkKind kindOf(const QString& text)
{
    static const QRegularExpression mail(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    static const QRegularExpression phone(QStringLiteral("^[+()\\-\\s0-9]+$"));
    static const QRegularExpression domain(QStringLiteral("^[a-z0-9.-]+\\.[a-z]{2,}(/\\S*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // This early return also guards text.front() further down, which needs at least one character.
    if (text.isEmpty()) {
        return PassLinkKind::text;
    }
    if (mail.match(text).hasMatch()) {
        return PassLinkKind::mail;
    }
    // The pattern alone would accept "2024" or "()", so six digits are needed as well: "(030)
    // 12345" has eight and becomes tel.
    if (digitCount(text) >= 6 && phone.match(text).hasMatch()) {
        return PassLinkKind::tel;
    }
    for (const char* prefix : {"http://", "https://", "www.", "@"}) {
        if (text.startsWith(QLatin1String(prefix))) {
            return PassLinkKind::web;
        }
    }
    if (domain.match(text).hasMatch() && !containsSpace(text)) {
        return PassLinkKind::web;
    }
    if (text.contains(',')) {
        return PassLinkKind::map;
    }
    // A leading digit plus a space reads as a street address: "12 Main Street" becomes map, while
    // "12" stays text.
    if (text.front() >= '0' && text.front() <= '9' && containsSpace(text)) {
        return PassLinkKind::map;
    }
    return PassLinkKind::text;
}

} // namespace

DetectedLink linkOfKind(PassLinkKind kind)
{
    const ScreenTexts texts(nullptr);
    switch (kind) {
    case PassLinkKind::web:
        return {kind, QStringLiteral("link-web"), QStringLiteral("https://"), texts::linkLabelWebsite(*texts)};
    case PassLinkKind::tel:
        return {kind, QStringLiteral("link-tel"), QStringLiteral("tel:"), texts::linkLabelCall(*texts)};
    case PassLinkKind::mail:
        return {kind, QStringLiteral("link-mail"), QStringLiteral("mailto:"), texts::email(*texts)};
    case PassLinkKind::map:
        return {kind, QStringLiteral("link-map"), QStringLiteral("geo:"), texts::linkLabelDirections(*texts)};
    case PassLinkKind::text:
        break;
    }
    return {PassLinkKind::text, QStringLiteral("link-text"), QString(), texts::linkLabelInfo(*texts)};
}

DetectedLink detectLinkType(const QString& text)
{
    return linkOfKind(kindOf(text.trimmed()));
}

} // namespace merovin
