#pragma once

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_icons_ahead.h"
#include "app/screens/login/login_look_button.h"
#include "app/screens/login/login_metrics.h"

#include <QPushButton>
#include <QString>
#include <functional>
#include <vector>

namespace merovin {

class MerovinSpinner;

// The providers' marks, SVG resources.
inline const QString kLoginGoogleMark = QStringLiteral(":/login/google_g.svg");
inline const QString kLoginAppleMark = QStringLiteral(":/login/apple_mark.svg");

// The marks as the sign-in's first frame shows them, both providers pressable: to be drawn ahead.
std::vector<MerovinSvgDrawing> loginMarkDrawingsAhead();

// The sign-in screen's filled white button, 48 px high; busy shows a spinner in place of the label. Pressable
// only with an action and while not busy.
class LoginPrimaryButton : public LoginLookButton {
    Q_OBJECT
public:
    LoginPrimaryButton(const QString& label, bool busy, std::function<void()> action, QWidget* parent = nullptr);
    bool isBusy() const { return busy_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool busy_;
    MerovinSpinner* spinner_ = nullptr;
};

// An underlined text button; dimmed and not pressable without an action.
class LoginTextLink : public LoginLookButton {
    Q_OBJECT
public:
    LoginTextLink(const QString& label, std::function<void()> action,
                  const QFont& font = merovinFont(MerovinFontRole::bodyMedium), QWidget* parent = nullptr);
};

// A provider's full-width button (48 px) with its mark; pressable only when enabled.
class LoginProviderButton : public LoginLookButton {
    Q_OBJECT
public:
    enum class Provider { google, apple };
    LoginProviderButton(Provider provider, const QString& label, bool enabled, std::function<void()> action,
                        QWidget* parent = nullptr);
};

} // namespace merovin
