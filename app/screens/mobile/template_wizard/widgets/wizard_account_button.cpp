/*
 * Draws a round account button and carries a tap through to logging out. The tap starts openSheet,
 * which shows the content made by buildWizardAccountSheet and waits for its result. Only a result
 * of true leads on to logOut, which swaps the avatar for a ring and starts runLogout. The flag
 * busy_ is set before that work begins and turns away later calls of openSheet and logOut. The
 * button and the sheet use the same avatar widget and the same test for a usable e-mail.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_account_button.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {
namespace {

// An e-mail of nothing but spaces counts as none, so "   " gives the person icon in the avatar and
// the fallback name in the sheet, and the two agree.
bool hasEmail(const std::optional<QString>& email)
{
    return email && !email->trimmed().isEmpty();
}

// The 40 px avatar circle.
class WizardAvatar : public QWidget {
public:
    explicit WizardAvatar(std::optional<QString> email, QWidget* parent = nullptr)
        : QWidget(parent), email_(std::move(email))
    {
        setFixedSize(kWizardMetrics.avatar, kWizardMetrics.avatar);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(palette::color(wizard_colors::kTrack));
        painter.setBrush(palette::color(wizard_colors::kTrack));
        // The pen is one pixel wide and centred on the outline, so the half pixel inset keeps the
        // edge of the circle inside the widget instead of cutting it off.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (hasEmail(email_)) {
            painter.setFont(merovinFont(kWizardAvatarLetterFont));
            painter.setPen(palette::color(palette::kAccent));
            // hasEmail has ruled out a blank text, so there is a first character to take: "  abc"
            // is trimmed to "abc" and shown as "A".
            painter.drawText(rect(), Qt::AlignCenter, email_->trimmed().left(1).toUpper());
            return;
        }
        const qreal icon = kWizardMetrics.avatarIcon;
        paintMerovinIcon(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                         MerovinIcon::rounded(QStringLiteral("person")), palette::color(palette::kSecondary));
    }

private:
    std::optional<QString> email_;
};

} // namespace

WizardAccountButton::WizardAccountButton(WizardAccountInputs inputs, QWidget* parent)
    : MerovinTapTarget(parent), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("wizard-account-button"));
    setFixedSize(kWizardMetrics.iconBox, kWizardMetrics.iconBox);
    // Half the side of the square turns the rounded corners into a full circle.
    setRadius(kWizardMetrics.iconBox / 2.0);
    const ScreenTexts texts(this);
    setAccessibleName(texts::wizardAccountButtonSemantics(*texts));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new WizardAvatar(inputs_.email), 0, Qt::AlignCenter);
    setOnTap([this] { scope_.start([this] { return openSheet(); }); });
}

QSize WizardAccountButton::sizeHint() const
{
    return {kWizardMetrics.iconBox, kWizardMetrics.iconBox};
}

void WizardAccountButton::paintEvent(QPaintEvent* event)
{
    MerovinTapTarget::paintEvent(event);
}

// Ends without any effect when the sheet closes with no value or with false; the log-out starts
// here, after the sheet has delivered its result, and not inside the tile's tap.
QCoro::Task<> WizardAccountButton::openSheet()
{
    if (busy_) {
        co_return;
    }
    const std::optional<QString> email = inputs_.email;
    MerovinSheetBuilder build = [email]() -> QWidget* {
        // The tap callback has to exist before the content it closes, so both share this slot,
        // which is filled once the content is built. It holds a plain pointer and does not own the
        // widget. Until it is filled, the callback does nothing.
        auto holder = std::make_shared<QWidget*>(nullptr);
        QWidget* content = buildWizardAccountSheet(email, [holder] {
            if (*holder != nullptr) {
                // The true passed here is the value that the co_await below receives as chosen.
                closeMerovinSheetWith(*holder, true);
            }
        });
        *holder = content;
        return content;
    };
    const std::optional<bool> chosen = co_await showMerovinSheet<bool>(this, build);
    if (chosen && *chosen) {
        logOut();
    }
}

void WizardAccountButton::logOut()
{
    if (busy_) {
        return;
    }
    // Set before the task starts, so a second call returns above and the log-out steps run once.
    busy_ = true;
    // The ring takes the avatar's place; the button no longer reacts.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
    }
    // Created after the loop that hides the children; made earlier, the ring would be a direct
    // child too and be hidden with the avatar.
    auto* ring = new MerovinSpinner(kWizardMetrics.avatarIcon, palette::color(palette::kAccent), 2, this);
    layout()->addWidget(ring);
    // addWidget of the QLayout base class takes no alignment, so it is set in a second step.
    layout()->setAlignment(ring, Qt::AlignCenter);
    ring->show();
    setOnTap({});
    scope_.start([this] { return runLogout(); });
}

QCoro::Task<> WizardAccountButton::runLogout()
{
    // The steps are asked for when the log-out runs, not when the button is built. Without a
    // provider, default-constructed steps are used, because calling an empty std::function would
    // throw.
    WizardLogoutSteps steps = inputs_.logoutSteps ? inputs_.logoutSteps() : WizardLogoutSteps{};
    co_await runWizardLogout(std::move(steps));
}

// Returns a widget without a parent, so the caller must hand it to an owner. The widgets made
// inside become its children through the layouts. onLogOut is moved into the tile and is the only
// way out that this content offers.
QWidget* buildWizardAccountSheet(const std::optional<QString>& email, std::function<void()> onLogOut)
{
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("wizard-account-sheet"));
    const ScreenTexts texts(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kWizardMetrics.sheetPadding);
    column->setSpacing(kWizardMetrics.bodyGap);
    auto* who = new QHBoxLayout();
    who->setSpacing(kWizardMetrics.introGapSmall);
    who->addWidget(new WizardAvatar(email));
    auto* names = new QVBoxLayout();
    names->setSpacing(0);
    names->addWidget(new MerovinText(texts::wizardAccountSignedIn(*texts), merovinFont(kWizardAccountCaptionFont),
                                     palette::color(palette::kSecondary)));
    names->addWidget(new MerovinText(hasEmail(email) ? email->trimmed() : texts::wizardAccountFallbackName(*texts),
                                     merovinFont(MerovinFontRole::bodyBold), palette::color(palette::kWhite)));
    who->addLayout(names, 1);
    column->addLayout(who);
    auto* tile = new MerovinTapTarget();
    tile->setObjectName(QStringLiteral("wizard-logout-tile"));
    tile->setFill(palette::color(wizard_colors::kTrack));
    tile->setRadius(kWizardMetrics.cardRadius);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(kWizardMetrics.sheetPadding);
    row->setSpacing(kWizardMetrics.introGapSmall);
    row->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("logout")), kWizardMetrics.avatarIcon,
                                       palette::color(wizard_colors::kError)));
    row->addWidget(new MerovinText(texts::wizardAccountLogOut(*texts), merovinFont(MerovinFontRole::bodyBold),
                                   palette::color(palette::kWhite)),
                   1);
    tile->setOnTap(std::move(onLogOut));
    column->addWidget(tile);
    return content;
}

} // namespace merovin
