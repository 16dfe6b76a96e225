#pragma once

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

enum class LoginMode { link, password, reset };
enum class LoginPhase { idle, submitting, linkSent, completing, fatal };
enum class LoginSeverity { error, info, success };

// Requests run while submitting or completing: the controls that start another one are off.
bool loginBusy(LoginPhase phase);

// The e-mail field's check: required, then one "@" with a dotted domain and no blanks.
std::optional<QString> loginEmailError(const AppLocalizations& texts, const QString& text);
// The password field's check: at least 6 characters, not trimmed.
std::optional<QString> loginPasswordError(const AppLocalizations& texts, const QString& text);

// The code field keeps the digits of what was typed or pasted, at most 6.
QString loginCodeDigits(const QString& text);
// The code field submits by itself at 6 digits that differ from the last code tried.
bool loginCodeSubmitsItself(const QString& code, const QString& lastTried);

// The brand panel's width for the window's width; 0 in the narrow layout (below 900).
int loginBrandPanelWidth(int windowWidth);

// Escape: the mode to switch to, none when it does nothing.
std::optional<LoginMode> loginBackTarget(LoginMode mode, LoginPhase phase);

} // namespace merovin
