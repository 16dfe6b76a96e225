/*
 * Answers the login form's questions from the arguments alone: the field checks return a message
 * or nothing, the others turn text, mode, phase or width into a plain value.
 */
#include "app/screens/login/login_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"

#include <QRegularExpression>
#include <algorithm>

namespace merovin {

bool loginBusy(LoginPhase phase)
{
    return phase == LoginPhase::submitting || phase == LoginPhase::completing;
}

std::optional<QString> loginEmailError(const AppLocalizations& texts, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return texts::fieldRequired(texts);
    }
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!pattern.match(trimmed).hasMatch()) {
        return texts::invalidEmail(texts);
    }
    return std::nullopt;
}

std::optional<QString> loginPasswordError(const AppLocalizations& texts, const QString& text)
{
    if (text.size() < 6) {
        return texts::minSixChars(texts);
    }
    return std::nullopt;
}

QString loginCodeDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 6) {
            digits.append(c);
        }
    }
    return digits;
}

bool loginCodeSubmitsItself(const QString& code, const QString& lastTried)
{
    return code.size() == 6 && code != lastTried;
}

int loginBrandPanelWidth(int windowWidth)
{
    if (windowWidth < 900) {
        return 0;
    }
    // A window of 1000 gives 460; from 1174 on the cap of 540 holds.
    return std::min(static_cast<int>(windowWidth * 0.46), 540);
}

std::optional<LoginMode> loginBackTarget(LoginMode mode, LoginPhase phase)
{
    // With a link sent the target is the link mode itself, which brings its form back; the plain
    // link form has no way back.
    if (mode != LoginMode::link || phase == LoginPhase::linkSent) {
        return LoginMode::link;
    }
    return std::nullopt;
}

} // namespace merovin
