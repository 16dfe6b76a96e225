/*
 * Runs the sign-in page from a small state (mode, phase, banner, code error, seconds to resend),
 * out of which rebuild() makes the whole form anew after a change. Buttons and keys start
 * coroutines in the page's scope; these set the phase, rebuild, hand the session work to the
 * application's scope and turn a failure into a banner or a code error. The text fields are made
 * once and carried from form to form, so typed text outlives a rebuild. State has to be set before
 * rebuild(), as the builders read it while they run.
 */
#include "app/screens/login/login_screen.h"

#include "app/config/auth_endpoints.h"
#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/check_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/enter_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/sign_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/sign_in/login_link_listener.h"
#include "app/providers/sign_in/sign_in_flows.h"
#include "app/screens/login/login_buttons.h"
#include "app/screens/login/login_colours.h"
#include "app/screens/login/login_decor.h"
#include "app/screens/login/login_metrics.h"
#include "app/screens/login/login_text_field.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"
#include "platform/os/after_next_frame.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <typeinfo>

// Stands outside the namespace, because Q_INIT_RESOURCE declares a global function and Qt does not
// allow the macro inside one.
static void initLoginImages()
{
    Q_INIT_RESOURCE(login_images);
}

namespace merovin {

namespace {

// The length of the countdown after a sent link or reset mail; while seconds are left, the resend
// link and the reset form's button get no action.
constexpr int kResendSeconds = 60;
// How long the page may stay after a successful sign-in before it turns to the fatal view.
constexpr qint64 kWatchdogMs = 15'000;

// The width the screen most likely gets at its first resize: its window's, or for a screen not placed yet
// that of the widest window shown. A wrong guess costs one more build when the real width arrives.
int expectedWidth(const QWidget& screen)
{
    if (screen.window() != &screen) {
        return screen.window()->width();
    }
    int widest = 0;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &screen && top->isVisible()) {
            widest = std::max(widest, top->width());
        }
    }
    // With no other window on show, the screen's own width is the best guess left.
    return widest > 0 ? widest : screen.width();
}
// The longest wait for the answer to an e-mail link or a code; past it the user gets an error and
// can try again.
constexpr qint64 kExchangeLimitMs = 30'000;

// Made in its place (parent): a styled tree moved into the screen would be styled again.
QLabel* textLabel(const QString& text, const QFont& font, QRgb color, Qt::Alignment align,
                  const QString& objectName = {}, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(align);
    setTextColour(*label, palette::color(color));
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    return label;
}

// The round accent badge with an unread-mail mark.
class MailBadge : public QWidget {
public:
    MailBadge() { setFixedSize(kLoginMetrics.mailBadge, kLoginMetrics.mailBadge); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::withOpacity(palette::kAccent, 0.15));
        painter.drawEllipse(rect());
        // Drawn at 56 pixels and shown at 28, so the mark stays sharp on a display scaled to 200%.
        QImage mark(56, 56, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, which would show through around the mark.
        mark.fill(Qt::transparent);
        {
            QSvgRenderer renderer(QStringLiteral(":/login/mark_email_unread.svg"));
            // Ends with this block, so that nothing paints on the image any more when it is drawn
            // below.
            QPainter p(&mark);
            renderer.render(&p, QRectF(0, 0, 56, 56));
            // SourceIn keeps the mark's alpha and swaps its colour for the accent. It needs the
            // separate image: on the widget itself the fill would recolour the circle as well.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(mark.rect(), palette::color(palette::kAccent));
        }
        painter.drawImage(QRectF(18, 18, 28, 28), mark);
    }
};

// Passes the action through, or gives an empty function when it is off. The condition is read
// once, while the form is built, so a change of phase or seconds reaches a button through the next
// rebuild().
std::function<void()> when(bool enabled, std::function<void()> action)
{
    return enabled ? std::move(action) : std::function<void()>();
}

// Signing in or out changes the session and leaves this page: it runs in the application's scope, the page
// only waits for it.
template <typename Make>
auto inApplication(Make make)
{
    // The work can outlive the page, so the lambdas handed in hold copies of what they need, among
    // them the shared SignInFlows, and no bare pointer to the page.
    return TaskScope::application().run(std::move(make));
}

} // namespace

// The order counts here: empty hooks get their defaults before the probes use them, and the root
// layout stands before the first rebuild() adds a body to it.
LoginScreen::LoginScreen(std::shared_ptr<SignInFlows> signIn, LoginScreenHooks hooks, QWidget* parent)
    : QWidget(parent), signIn_(std::move(signIn)), hooks_(std::move(hooks))
{
    initLoginImages();
    setObjectName(QStringLiteral("login-screen"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(colours);
    setFocusPolicy(Qt::StrongFocus);
    if (!hooks_.probeGoogle) {
        hooks_.probeGoogle = [] { return SignInFlows::probeGoogle(); };
    }
    if (!hooks_.probeApple) {
        hooks_.probeApple = [] { return SignInFlows::probeApple(); };
    }
    if (!hooks_.openUrl) {
        hooks_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Fires while the keyboard is on the screen or on one of its children, so keys pressed
    // elsewhere in the window do not reach this page.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &LoginScreen::back);
    // Return on the main block and Enter on the keypad are different keys to Qt, so each needs a
    // shortcut of its own.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* metaEnter = new QShortcut(QKeySequence(QKeyCombination(Qt::MetaModifier, Qt::Key(key))), this);
        metaEnter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(metaEnter, &QShortcut::activated, this, &LoginScreen::submit);
    }

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Settled before the first build, which reads it; resizeEvent() later compares the real width
    // with it.
    wide_ = loginBrandPanelWidth(expectedWidth(*this)) > 0;
    // The providers' probes usually answer at once: the form is then built once, with their answer.
    scope_.start([this] { return preflightProviders(); });
    // preflightProviders() calls rebuild() as its last step, and that sets body_. A body at this
    // point therefore means both probes answered without a wait.
    const bool answered = body_ != nullptr;
    if (!answered) {
        rebuild();
    }
    // The first form made the email field in its column; it takes the keyboard.
    LoginTextField* email = emailField(this);
    // Asks whether the field would show once the screen does; isVisible() would be false as long
    // as the screen itself is hidden.
    if (email->isVisibleTo(this)) {
        email->edit()->setFocus();
    }
    if (!answered) {
        focusAfterRebuild_ = email->edit(); // and keeps it through the rebuild with the probes' later answer
    }
    // A second try once a frame has passed, for a screen that was not yet shown above. The
    // QPointer covers a page deleted in between, and the field is skipped if the form no longer
    // shows it.
    runAfterNextFrame(this, [self = QPointer<LoginScreen>(this)] {
        if (self && self->email_->isVisible()) {
            self->email_->edit()->setFocus();
        }
    });
}

// Stops the timers and the listener, whose callbacks lead back into this page.
LoginScreen::~LoginScreen()
{
    resendTimer_.cancel();
    watchdog_.cancel();
    disposeLinkListener();
}

// Sets up what the email and password fields share. The field stays hidden until placeField() puts
// it into a form, Enter submits, and once submit() has turned autovalidate_ on, the error follows
// every edit.
LoginTextField* LoginScreen::makeCheckedField(const QString& name, QWidget* parent, FieldCheck check)
{
    auto* field = new LoginTextField(name, parent);
    field->hide();
    connect(field->edit(), &QLineEdit::returnPressed, this, &LoginScreen::submit);
    // textEdited reports the user's typing and not setText(), so text set by code starts no check.
    connect(field->edit(), &QLineEdit::textEdited, this, [this, field, check] {
        if (autovalidate_) {
            // The temporary ScreenTexts lives to the end of this statement, and so does the
            // reference to the texts taken from it.
            field->setError(check(*ScreenTexts(this).operator->(), field->text()));
        }
    });
    return field;
}

// The parent matters on the first call alone. Later calls return the same field, and placeField()
// moves it into the current column.
LoginTextField* LoginScreen::emailField(QWidget* parent)
{
    if (!email_) {
        email_ = makeCheckedField(QStringLiteral("login-email"), parent, loginEmailError);
    }
    return email_;
}

// Made when the password form first asks for it, so password_ can be null elsewhere, as setMode()
// allows for. It needs email_ to exist already, for the tab order.
LoginTextField* LoginScreen::passwordField()
{
    if (!password_) {
        password_ = makeCheckedField(QStringLiteral("login-password"), this, loginPasswordError);
        // Next after the email field for the keyboard, as on the form.
        QWidget::setTabOrder(email_->edit(), password_->edit());
    }
    return password_;
}

// Unlike the other two fields it has no check of its own: onCodeEdited() filters the input, and
// the error shown comes from codeError_.
LoginTextField* LoginScreen::codeField()
{
    if (!code_) {
        code_ = new LoginTextField(QStringLiteral("login-code"), this);
        code_->hide();
        code_->edit()->setAlignment(Qt::AlignHCenter);
        code_->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(code_->edit(), &QLineEdit::textEdited, this, &LoginScreen::onCodeEdited);
        // Goes straight to submitCode(), since submit() does nothing while the page waits for a
        // code.
        connect(code_->edit(), &QLineEdit::returnPressed, this,
                [this] { scope_.start([this] { return submitCode(); }); });
    }
    return code_;
}

// Builds a new form only when the width crosses the limit between narrow and wide. From 1000 to
// 950 the form stays, and the brand panel just goes from 460 to 437.
void LoginScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = loginBrandPanelWidth(width()) > 0;
    if (wide != wide_) {
        wide_ = wide;
        rebuild();
    } else if (wide_ && layout()->count() > 0) {
        if (QWidget* brand = findChild<QWidget*>(QStringLiteral("login-brand-panel"))) {
            brand->setFixedWidth(loginBrandPanelWidth(width()));
        }
    }
    // Lies over the body and outside the layout, so it has to be lifted to the top again.
    if (dragArea_) {
        dragArea_->raise();
    }
}

// Replaces the whole body by one made from the current state. The steps depend on their order:
// note the focus, rescue the shared fields, remove the old body, build the new one, give the focus
// back.
void LoginScreen::rebuild()
{
    // A nested call would remove the body that is being built. It is dropped, not queued.
    if (rebuilding_) {
        return;
    }
    rebuilding_ = true;
    // Noted before the fields are hidden, because hiding the focused widget takes the keyboard
    // away from it.
    QWidget* focused = QApplication::focusWidget();
    // The shared fields sit inside the old body and would be deleted with it, so they go back to
    // the screen first.
    for (LoginTextField* field : {email_, password_, code_}) {
        if (field) {
            field->hide();
            field->setParent(this);
        }
    }
    // Taken out of the screen at once (a pressed button may still be on the stack), deleted later.
    for (QWidget* old : {body_.data(), static_cast<QWidget*>(dragArea_.data())}) {
        if (old) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
    }
    const ScreenTexts texts(this);
    // Built in place: a finished tree moved into the screen would be styled and laid out again.
    auto* body = new QWidget(this);
    body_ = body;
    layout()->addWidget(body);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    LoginBrandPanel* brand = nullptr;
    if (wide_) {
        brand = new LoginBrandPanel(body);
        brand->setFixedWidth(loginBrandPanelWidth(width()));
        row->addWidget(brand);
    }
    // The factor of 1 gives the form all the width that the brand panel's fixed width leaves.
    row->addWidget(buildFormPanel(*texts.operator->(), wide_, body), 1);
    if (brand) {
        // Painted after the form beside it: the backdrop, drawn on a worker from the first layout on, is then ready.
        brand->raise();
    }
    // Shown now rather than on the layout's next pass, so the field that had the keyboard can take it back
    // below; otherwise every rebuild (one per typed digit) drops the focus.
    if (isVisible()) {
        // In a hidden screen no call is needed, as the body then appears together with the screen.
        body->show();
    }
    if (!wide_) {
        auto* drag = new LoginDragArea(this);
        drag->setObjectName(QStringLiteral("login-drag-area"));
        drag->setGeometry(0, 0, 160, 52);
        drag->show();
        drag->raise();
        dragArea_ = drag;
    }
    // A field asked for by name wins over the one that had the keyboard before; the request is
    // used up by this one rebuild.
    QWidget* target = focusAfterRebuild_ ? focusAfterRebuild_.data() : focused;
    focusAfterRebuild_.clear();
    // The noted widget may be a button of the old form. Its pointer still holds, as deletion waits
    // for the event loop, and it fails this test because its body is hidden by now.
    if (target && target->isVisibleTo(this) && target->isEnabled()) {
        target->setFocus();
    }
    rebuilding_ = false;
}

// Puts the form into a scroll area, so a low window can still reach all of it. The equal stretches
// above and below centre the column when there is height to spare.
QWidget* LoginScreen::buildFormPanel(const AppLocalizations& texts, bool wide, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("login-form-panel"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Placed before it is filled, so that its content is laid out once, where it is shown.
    auto* canvas = new QWidget();
    scroll->setWidget(canvas);
    scroll->viewport()->setAutoFillBackground(false);
    canvas->setAutoFillBackground(false); // setWidget turned it on
    auto* outer = new QVBoxLayout(canvas);
    outer->setContentsMargins(kLoginMetrics.canvasPadding);
    outer->addStretch(1);
    auto* centre = new QHBoxLayout();
    outer->addLayout(centre);
    outer->addStretch(1);
    auto* columnWidget = new QWidget(canvas);
    columnWidget->setObjectName(QStringLiteral("login-form-column"));
    columnWidget->setMaximumWidth(kLoginMetrics.columnMaxWidth);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLoginMetrics.viewGap);
    // These two phases replace the whole column, logo, title and banner included. linkSent keeps
    // them and is handled in buildFormChildren().
    if (phase_ == LoginPhase::completing) {
        column->addWidget(buildCompleting(texts));
    } else if (phase_ == LoginPhase::fatal) {
        column->addWidget(buildFatal(texts));
    } else {
        buildFormChildren(column, texts, wide);
    }
    centre->addStretch(0);
    centre->addWidget(columnWidget, 1);
    centre->addStretch(0);
    return scroll;
}

// Goes by mode_ and not by the phase, so the link mode's title also stands above the
// check-your-email view.
QWidget* LoginScreen::buildHead(const AppLocalizations& texts, bool wide, QWidget* parent)
{
    const Qt::Alignment align = wide ? Qt::AlignLeft : Qt::AlignHCenter;
    auto* head = new QWidget(parent);
    head->setObjectName(QStringLiteral("login-head"));
    auto* column = new QVBoxLayout(head);
    column->setContentsMargins(kLoginMetrics.headPadding);
    column->setSpacing(kLoginMetrics.headGap);
    QString title = texts::logInOrSignUp(texts);
    if (mode_ == LoginMode::reset) {
        title = texts::resetPassword(texts);
    } else if (mode_ == LoginMode::password) {
        title = texts::signInToYourAccount(texts);
    }
    column->addWidget(
        textLabel(title, merovinFont(kSignInTitleFont), palette::kWhite, align, QStringLiteral("login-title"), head));
    if (mode_ == LoginMode::reset) {
        column->addWidget(textLabel(texts::enterYourEmailForReset(texts), merovinFont(MerovinFontRole::lead),
                                    palette::kSecondary, align, QStringLiteral("login-subtitle"), head));
    }
    return head;
}

// Fills the column from top to bottom. A sent link and the reset mode return early, so the
// provider buttons and the link to the other mode appear under the link and password forms alone.
void LoginScreen::buildFormChildren(QVBoxLayout* column, const AppLocalizations& texts, bool wide)
{
    if (!wide) {
        auto* logo = new QSvgWidget(QStringLiteral(":/login/merovin-logo-dark.svg"));
        logo->setObjectName(QStringLiteral("login-logo"));
        const QSize natural = logo->renderer()->defaultSize();
        // Scales to a height of 28 and keeps the proportions: 120 by 40 becomes 84 by 28. An image
        // without a height, such as one that did not load, gets a width of 140 instead of a
        // division by zero.
        logo->setFixedSize(natural.height() > 0 ? natural.width() * 28 / natural.height() : 140, 28);
        column->addWidget(logo, 0, Qt::AlignHCenter);
        column->addSpacing(40);
    }
    column->addWidget(buildHead(texts, wide, column->parentWidget()));
    if (banner_) {
        // While a request runs the second argument is empty. The banner of a browser sign-in then
        // still carries its own cancel action.
        column->addWidget(new LoginBannerView(*banner_, when(!busy(), [this] { setBanner(std::nullopt); })));
    }
    if (phase_ == LoginPhase::linkSent) {
        buildCheckYourEmail(column, texts);
        return;
    }
    switch (mode_) {
    case LoginMode::link:
        buildLinkForm(column, texts);
        break;
    case LoginMode::password:
        buildPasswordForm(column, texts);
        break;
    case LoginMode::reset:
        buildResetForm(column, texts);
        return;
    }
    buildProviders(column, texts);
    const bool linkForm = mode_ == LoginMode::link;
    const LoginMode other = linkForm ? LoginMode::password : LoginMode::link;
    // Has no action while busy, so that this link cannot change the mode under a running request.
    auto* swap = new LoginTextLink(linkForm ? texts::usePasswordInstead(texts) : texts::useSignInLinkInstead(texts),
                                   when(!busy(), [this, other] { setMode(other); }),
                                   merovinFont(MerovinFontRole::bodyMedium), column->parentWidget());
    swap->setObjectName(QStringLiteral("login-switch-mode"));
    column->addWidget(swap, 0, Qt::AlignHCenter);
}

// Adding the field to the column also makes it a child of the new form. rebuild() has hidden it
// before, so it must be shown again explicitly.
void LoginScreen::placeField(QVBoxLayout* column, LoginTextField* field)
{
    field->setFieldEnabled(!busy());
    column->addWidget(field);
    field->show();
}

void LoginScreen::buildLinkForm(QVBoxLayout* column, const AppLocalizations& texts)
{
    LoginTextField* email = emailField(column->parentWidget());
    email->setLabel(texts::emailAddress(texts));
    placeField(column, email);
    // The action needs no when(): submit() returns by itself while a request runs.
    auto* proceed = new LoginPrimaryButton(
        texts::continueWithEmail(texts), phase_ == LoginPhase::submitting, [this] { submit(); },
        column->parentWidget());
    proceed->setObjectName(QStringLiteral("login-continue-email"));
    column->addWidget(proceed);
    column->addWidget(buildTerms(texts, column->parentWidget()));
}

void LoginScreen::buildPasswordForm(QVBoxLayout* column, const AppLocalizations& texts)
{
    LoginTextField* email = emailField(column->parentWidget());
    email->setLabel(texts::emailAddress(texts));
    placeField(column, email);
    auto* forgot = new LoginTextLink(texts::forgotPassword(texts), when(!busy(), [this] { setMode(LoginMode::reset); }),
                                     merovinFont(kSignInSmallFont));
    forgot->setObjectName(QStringLiteral("login-forgot-password"));
    column->addWidget(forgot, 0, Qt::AlignRight);
    // Asked for after the email field, which has to exist for the tab order.
    LoginTextField* password = passwordField();
    password->setLabel(texts::password(texts));
    password->setHint(texts::minSixChars(texts));
    // The choice lives in passwordObscured_, so a rebuild does not turn a revealed password back
    // into dots.
    password->setObscurable(passwordObscured_, [this] { togglePasswordObscured(); });
    placeField(column, password);
    auto* signIn = new LoginPrimaryButton(texts::signIn(texts), phase_ == LoginPhase::submitting, [this] { submit(); });
    signIn->setObjectName(QStringLiteral("login-sign-in"));
    column->addWidget(signIn);
    column->addWidget(buildTerms(texts, column->parentWidget()));
}

// Changes the field in place and needs no rebuild(). The field gets the new state together with
// the same callback for the next press.
void LoginScreen::togglePasswordObscured()
{
    passwordObscured_ = !passwordObscured_;
    passwordField()->setObscurable(passwordObscured_, [this] { togglePasswordObscured(); });
}

void LoginScreen::buildResetForm(QVBoxLayout* column, const AppLocalizations& texts)
{
    LoginTextField* email = emailField(column->parentWidget());
    email->setLabel(texts::emailAddress(texts));
    placeField(column, email);
    auto* send = new LoginPrimaryButton(texts::sendResetLink(texts), phase_ == LoginPhase::submitting,
                                        when(resendSeconds_ == 0, [this] { submit(); }));
    send->setObjectName(QStringLiteral("login-send-reset"));
    column->addWidget(send);
    // Cancel leads to the password form, where the reset was opened from; Escape goes to the link
    // form instead, as loginBackTarget() says.
    auto* cancel = new LoginTextLink(texts::cancel(texts), when(!busy(), [this] { setMode(LoginMode::password); }));
    cancel->setObjectName(QStringLiteral("login-reset-cancel"));
    column->addWidget(cancel, 0, Qt::AlignHCenter);
}

// Made anew for each edit of the code and each second of the countdown, so all it shows comes from
// members: the address, the code error, the seconds left and whether a listener runs.
void LoginScreen::buildCheckYourEmail(QVBoxLayout* column, const AppLocalizations& texts)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("login-check-email"));
    auto* inner = new QVBoxLayout(view);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(kLoginMetrics.checkEmailGap);
    inner->addWidget(new MailBadge(), 0, Qt::AlignHCenter);
    inner->addWidget(
        textLabel(texts::checkYourEmail(texts), merovinFont(kSignInCheckEmailFont), palette::kWhite, Qt::AlignHCenter));
    inner->addWidget(textLabel(texts::signInCodeSentTo(texts, sentToEmail_), merovinFont(MerovinFontRole::body),
                               palette::kSecondary, Qt::AlignHCenter, QStringLiteral("login-code-sent-to")));
    // Given here, where the code is asked for: the sign-in screen's first frame does not lay it out.
    LoginTextField* code = codeField();
    code->edit()->setFont(merovinFont(kSignInCodeFont));
    code->setLabel(texts::signInCode(texts));
    // Takes the error that submitCode() stored, which has to come through the rebuild from the
    // progress view back to this one.
    code->setError(codeError_);
    code->setFieldEnabled(!busy());
    inner->addWidget(code);
    code->show();
    // onCodeEdited() has already reduced the text to digits, so counting the characters is enough.
    const bool sixDigits = code->text().size() == 6;
    auto* signIn =
        new LoginPrimaryButton(texts::signIn(texts), phase_ == LoginPhase::completing,
                               when(sixDigits && !busy(), [this] { scope_.start([this] { return submitCode(); }); }));
    signIn->setObjectName(QStringLiteral("login-code-sign-in"));
    inner->addWidget(signIn);
    // Set when a listener runs and the send call returned true; without both, the hint about
    // opening the link on this device is left out.
    if (linkListenerActive_) {
        inner->addWidget(textLabel(texts::orOpenLinkOnThisDevice(texts), merovinFont(MerovinFontRole::caption),
                                   palette::kSecondary, Qt::AlignHCenter, QStringLiteral("login-open-link-hint")));
    }
    // submitLink() reads the address from the email field again, which this view does not show but
    // which keeps its text.
    auto* resend = new LoginTextLink(
        resendSeconds_ == 0 ? texts::resendCode(texts) : texts::resendCodeInSeconds(texts, resendSeconds_),
        when(resendSeconds_ == 0 && !busy(), [this] { scope_.start([this] { return submitLink(); }); }));
    resend->setObjectName(QStringLiteral("login-resend"));
    inner->addWidget(resend, 0, Qt::AlignHCenter);
    auto* different =
        new LoginTextLink(texts::useDifferentEmail(texts), when(!busy(), [this] { setMode(LoginMode::link); }));
    different->setObjectName(QStringLiteral("login-use-different-email"));
    inner->addWidget(different, 0, Qt::AlignHCenter);
    column->addWidget(view);
}

// The two providers differ when they are missing: Google's button stays, switched off, with a
// banner that points to e-mail, while Apple's is left out altogether.
void LoginScreen::buildProviders(QVBoxLayout* column, const AppLocalizations& texts)
{
    QWidget* parent = column->parentWidget();
    column->addWidget(new LoginOrDivider(texts::or_(texts), parent));
    auto* google = new LoginProviderButton(
        LoginProviderButton::Provider::google, texts::continueWithGoogle(texts), googleAvailable_ && !busy(),
        [this] { scope_.start([this] { return onGoogle(); }); }, parent);
    google->setObjectName(QStringLiteral("login-google"));
    column->addWidget(google);
    if (appleAvailable_) {
        auto* apple = new LoginProviderButton(
            LoginProviderButton::Provider::apple, texts::continueWithApple(texts), !busy(),
            [this] { scope_.start([this] { return onApple(); }); }, parent);
        apple->setObjectName(QStringLiteral("login-apple"));
        column->addWidget(apple);
    }
    if (!googleAvailable_) {
        auto* info = new LoginBannerView(
            LoginBanner{LoginSeverity::info, texts::googleUnavailableUseEmail(texts), {}, {}}, nullptr, parent);
        info->setObjectName(QStringLiteral("login-google-unavailable"));
        column->addWidget(info);
    }
}

// Offers nothing to press. The view goes when the exchange fails or runs out of time; after a
// success it stays until the page is left or the watchdog brings the fatal view.
QWidget* LoginScreen::buildCompleting(const AppLocalizations& texts)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("login-completing"));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(kLoginMetrics.viewGap);
    column->addWidget(new MerovinLoader(64), 0, Qt::AlignHCenter);
    column->addWidget(
        textLabel(texts::signingYouIn(texts), merovinFont(kSignInProgressFont), palette::kLight, Qt::AlignHCenter));
    return view;
}

QWidget* LoginScreen::buildFatal(const AppLocalizations& texts)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("login-fatal"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kLoginMetrics.viewGap);
    column->addWidget(
        new LoginBannerView(LoginBanner{LoginSeverity::error, texts::somethingWentWrong(texts), {}, {}}, nullptr));
    // Leaves the next step to whoever listens to homeRequested(); the page itself stays in the
    // fatal phase.
    auto* retry = new LoginPrimaryButton(texts::retry(texts), false, [this] { emit homeRequested(); });
    retry->setObjectName(QStringLiteral("login-retry"));
    column->addWidget(retry);
    auto* startOver = new LoginTextLink(texts::signOutAndStartOver(texts),
                                        [this] { scope_.start([this] { return signOutAndStartOver(); }); });
    startOver->setObjectName(QStringLiteral("login-start-over"));
    column->addWidget(startOver, 0, Qt::AlignHCenter);
    return view;
}

QWidget* LoginScreen::buildTerms(const AppLocalizations& texts, QWidget* parent)
{
    return new LoginTermsNotice(
        texts::byContinuingAgree(texts), texts::termsOfService(texts), texts::agreeAnd(texts),
        texts::privacyPolicy(texts), texts::agreeSuffix(texts),
        [this] { openUrl(QStringLiteral("/terms-of-service")); },
        [this] { openUrl(QStringLiteral("/privacy-policy")); }, parent);
}

// Puts the path behind the website's address, so it has to begin with a slash. A hook that throws
// and one that returns false end alike, in an error banner on a page that goes on working.
void LoginScreen::openUrl(const QString& path)
{
    bool opened = false;
    try {
        opened = hooks_.openUrl(QUrl(AuthEndpoints::current().websiteUrl + path));
    } catch (const std::exception&) {
        opened = false;
    }
    if (!opened) {
        setBanner(LoginBanner{LoginSeverity::error, texts::somethingWentWrong(*ScreenTexts(this)), {}, {}});
    }
}

// Writes each result into its field, where an empty one clears the old message. The password is
// checked even when the email has failed, so both errors show after one try.
bool LoginScreen::validateForm()
{
    const ScreenTexts texts(this);
    const auto emailError = loginEmailError(*texts.operator->(), email_->text());
    email_->setError(emailError);
    bool valid = !emailError;
    if (mode_ == LoginMode::password) {
        LoginTextField* password = passwordField();
        const auto passwordError = loginPasswordError(*texts.operator->(), password->text());
        password->setError(passwordError);
        valid = valid && !passwordError;
    }
    return valid;
}

void LoginScreen::submit()
{
    if (busy()) {
        return;
    }
    // Set before the checks, so that after a failed first try the messages follow the user's
    // corrections.
    autovalidate_ = true;
    // The Meta shortcuts arrive here in any phase. A sent link waits for submitCode(), and the
    // fatal view has no form to send.
    if (phase_ == LoginPhase::linkSent || phase_ == LoginPhase::fatal) {
        return;
    }
    if (!validateForm()) {
        return;
    }
    switch (mode_) {
    case LoginMode::reset:
        scope_.start([this] { return submitReset(); });
        break;
    case LoginMode::password:
        scope_.start([this] { return submitPassword(); });
        break;
    case LoginMode::link:
        scope_.start([this] { return submitLink(); });
        break;
    }
}

// Drops what belonged to the form being left: phase, banner, field errors, countdown timer and
// link listener. The text typed into the email and password fields stays.
void LoginScreen::setMode(LoginMode mode)
{
    mode_ = mode;
    phase_ = LoginPhase::idle;
    banner_.reset();
    autovalidate_ = false;
    email_->setError(std::nullopt);
    // The password field exists only once its form has been shown.
    if (password_) {
        password_->setError(std::nullopt);
    }
    // The seconds left stay: the reset form keeps its send button off until the next countdown ends.
    resendTimer_.cancel();
    disposeLinkListener();
    rebuild();
    // rebuild() hands the keyboard back to the widget that had it; after a change of mode it
    // belongs in the email field instead, once the new form is up.
    runAfterNextFrame(this, [self = QPointer<LoginScreen>(this)] {
        if (self) {
            self->email_->edit()->setFocus();
        }
    });
}

void LoginScreen::back()
{
    if (const auto target = loginBackTarget(mode_, phase_)) {
        setMode(*target);
    }
}

// Its rebuild() also shows a phase set just before, so callers assign phase_ first and need no
// rebuild of their own.
void LoginScreen::setBanner(std::optional<LoginBanner> banner)
{
    banner_ = std::move(banner);
    rebuild();
}

void LoginScreen::setPhase(LoginPhase phase)
{
    phase_ = phase;
    rebuild();
}

void LoginScreen::onCodeEdited(const QString& text)
{
    const QString digits = loginCodeDigits(text);
    if (digits != text) {
        // A pasted "12-34 5678" becomes "123456". setText() does not emit textEdited, so this does
        // not call the handler again.
        code_->edit()->setText(digits);
    }
    codeError_.reset();
    code_->setError(std::nullopt);
    // The rebuild takes the code field out of the form and puts it back, so the field is named
    // here as the one to get the keyboard.
    focusAfterRebuild_ = code_->edit();
    // Needed on each edit, because the sign-in button gets its action when six digits are there
    // and loses it below that.
    rebuild();
    // submitCode() records each code it sends, so a refused "123456" typed again is not sent by
    // itself. Enter and the button still send it.
    if (loginCodeSubmitsItself(digits, lastCode_)) {
        scope_.start([this] { return submitCode(); });
    }
}

// Starts the 60 seconds and shows them. Its rebuild() is also what brings the phase and banner set
// by submitReset() and submitLink() to the screen.
void LoginScreen::startResendCooldown()
{
    // Two timers at once would count the seconds down twice as fast.
    resendTimer_.cancel();
    resendSeconds_ = kResendSeconds;
    rebuild();
    QPointer<LoginScreen> self(this);
    resendTimer_ = Clock::instance().repeating(1000, [self] {
        if (!self) {
            return;
        }
        if (self->resendSeconds_ > 0) {
            --self->resendSeconds_;
            self->rebuild();
        }
        // The tick that goes from 1 to 0 has already rebuilt the form with its resend action, and
        // ends the timer here.
        if (self->resendSeconds_ <= 0) {
            self->resendTimer_.cancel();
        }
    });
}

// Announces the success and leaves the rest to the receiver. Callers arm the watchdog right after
// it, in case the page stays up.
void LoginScreen::refreshGate()
{
    emit signedIn();
}

// Turns the page to its fatal view if it still exists after 15 seconds. Destroying the page,
// starting over or arming again cancels the wait.
void LoginScreen::armWatchdog()
{
    watchdog_.cancel();
    QPointer<LoginScreen> self(this);
    watchdog_ = Clock::instance().singleShot(kWatchdogMs, [self] {
        if (self) {
            self->setPhase(LoginPhase::fatal);
        }
    });
}

// For callbacks that cannot wait for a coroutine, such as the browser's return.
void LoginScreen::raiseWindowSoon()
{
    scope_.start([this] { return raiseWindow(); });
}

QCoro::Task<> LoginScreen::raiseWindow()
{
    // The window's work, in the application's scope: the page may go while the window is held on top.
    auto raise = [top = QPointer<QWidget>(window())]() -> QCoro::Task<> {
        if (!top) {
            co_return;
        }
        if (top->isMinimized()) {
            top->showNormal();
        }
        top->show();
        top->raise();
        top->activateWindow();
        if (QWindow* handle = top->windowHandle()) {
            // Held on top for 100 ms, which brings the window forward even where the system
            // refuses activation to a program in the background. The flag is set on the QWindow,
            // because changing a widget's window flags hides the widget.
            handle->setFlag(Qt::WindowStaysOnTopHint, true);
            co_await Clock::instance().sleep(100);
            // Asked again after the wait, during which the window or its handle may have gone.
            if (top && top->windowHandle()) {
                top->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
            }
        }
    };
    return TaskScope::application().run(std::move(raise));
}

// Does nothing when no listener is held, so callers need not ask first.
void LoginScreen::disposeLinkListener()
{
    if (linkListener_) {
        linkListener_->dispose();
        linkListener_.reset();
    }
}

// Asks the providers one after the other; one that throws counts as not available. The single
// rebuild() after both keeps the form from changing twice.
QCoro::Task<> LoginScreen::preflightProviders()
{
    // Copies in the coroutine's own frame, so the calls do not depend on the hooks member during
    // the waits.
    auto google = hooks_.probeGoogle;
    auto apple = hooks_.probeApple;
    bool googleOk = false;
    bool appleOk = false;
    try {
        googleOk = co_await google();
    } catch (const std::exception&) {
        googleOk = false;
    }
    try {
        appleOk = co_await apple();
    } catch (const std::exception&) {
        appleOk = false;
    }
    googleAvailable_ = googleOk;
    appleAvailable_ = appleOk;
    rebuild();
}

QCoro::Task<> LoginScreen::submitReset()
{
    // Set before the first wait, so that a second press already finds the page busy and is
    // ignored.
    phase_ = LoginPhase::submitting;
    banner_.reset();
    rebuild();
    const QString email = email_->text();
    std::optional<QString> failureText;
    try {
        auto sending = inApplication([signIn = signIn_, email] { return signIn->sendPasswordReset(email); });
        co_await std::move(sending);
    } catch (const std::exception& error) {
        failureText = SignInFlows::failureText(error, *ScreenTexts(this).operator->());
        if (!failureText) {
            throw;
        }
    }
    const ScreenTexts texts(this);
    // Back to idle before either outcome is shown, so that the next rebuild switches the controls
    // on again.
    phase_ = LoginPhase::idle;
    if (failureText) {
        setBanner(LoginBanner{LoginSeverity::error, *failureText, {}, {}});
        co_return;
    }
    // Assigned without setBanner(), because startResendCooldown() rebuilds in any case.
    banner_ = LoginBanner{LoginSeverity::success, texts::resetLinkSent(*texts), {}, {}};
    startResendCooldown();
}

QCoro::Task<> LoginScreen::submitPassword()
{
    phase_ = LoginPhase::submitting;
    banner_.reset();
    rebuild();
    // Spaces around the address are dropped, whereas the password goes out exactly as typed, just
    // as its check counted it.
    const QString email = email_->text().trimmed();
    const QString password = passwordField()->text();
    std::optional<QString> failureText;
    try {
        auto signingIn =
            inApplication([signIn = signIn_, email, password] { return signIn->signInWithPassword(email, password); });
        co_await std::move(signingIn);
    } catch (const std::exception& error) {
        failureText = SignInFlows::failureText(error, *ScreenTexts(this).operator->());
        // Some errors have no text of their own; the general message stands in, so a failure never
        // ends without a word.
        if (!failureText) {
            failureText = texts::somethingWentWrong(*ScreenTexts(this));
        }
    }
    if (failureText) {
        phase_ = LoginPhase::idle;
        setBanner(LoginBanner{LoginSeverity::error, *failureText, {}, {}});
        co_return;
    }
    // The phase stays at submitting on purpose: the controls remain off until the page is left or
    // the watchdog steps in.
    refreshGate();
    armWatchdog();
}

QCoro::Task<> LoginScreen::submitLink()
{
    const QPointer<LoginScreen> self(this);
    // Read once, before any wait, so that the mail, the listener and sentToEmail_ all work with
    // the same address.
    const QString email = email_->text().trimmed();
    phase_ = LoginPhase::submitting;
    banner_.reset();
    rebuild();
    // One listener at a time: an earlier one would hold a port and a stale nonce.
    disposeLinkListener();
    const ScreenTexts texts(this);
    // Owned by this coroutine until the mail is out. Then it either moves into linkListener_ or is
    // disposed, and the failure paths below dispose it too.
    auto listener = std::make_unique<LoginLinkListener>();
    std::optional<QString> failureText;
    bool handoff = false;
    bool started = false;
    try {
        // A listener that does not start is no failure: the mail still goes out, without nonce and
        // slot, and the user types the code.
        started = co_await listener->start(texts::youCanCloseThisWindow(*texts));
        if (started) {
            // The callback starts the exchange in the page's scope and returns at once, so the
            // listener does not wait for the sign-in. The QPointer lets a link that arrives after
            // the page has gone fall away.
            listener->setOnLink([self, email](QString link) -> QCoro::Task<> {
                if (self) {
                    LoginScreen* screen = self;
                    screen->scope_.start([screen, link, email] { return screen->completeWithLink(link, email); });
                }
                co_return;
            });
        }
        std::optional<QString> nonce;
        std::optional<int> slot;
        if (started) {
            nonce = listener->nonce();
            slot = listener->portSlot();
        }
        auto sending = inApplication(
            [signIn = signIn_, email, nonce, slot] { return signIn->sendDesktopLoginLink(email, nonce, slot); });
        handoff = co_await std::move(sending);
    } catch (const std::exception& error) {
        failureText = SignInFlows::failureText(error, *ScreenTexts(this).operator->());
        // No text and a cancelled scope mean that the work was called off: the listener is closed
        // and the exception goes on. Without a cancellation the same error is shown as a missing
        // connection.
        if (!failureText && ScopeLink::current().isCancelled()) {
            listener->dispose();
            throw;
        }
        if (!failureText) {
            failureText = texts::offlineNoConnection(*ScreenTexts(this));
        }
    }
    if (failureText) {
        listener->dispose();
        phase_ = LoginPhase::idle;
        // The retry goes through submit(), which checks the form again before it sends.
        setBanner(
            LoginBanner{LoginSeverity::error, *failureText, texts::retry(*ScreenTexts(this)), [this] { submit(); }});
        co_return;
    }
    linkListenerActive_ = handoff && started;
    sentToEmail_ = email;
    phase_ = LoginPhase::linkSent;
    // A new mail makes the old entry useless, so digits, error and the record of the last code go
    // together. A kept record could stop a code from being sent by itself.
    codeField()->edit()->clear();
    codeError_.reset();
    lastCode_.clear();
    if (linkListenerActive_) {
        linkListener_ = std::move(listener);
    } else {
        listener->dispose();
    }
    // Must come before startResendCooldown(), whose rebuild() places the code field and uses up
    // this request.
    focusAfterRebuild_ = codeField()->edit();
    startResendCooldown();
}

// The link and the address are taken by value, since a coroutine's references could dangle after
// its first wait.
QCoro::Task<> LoginScreen::completeWithLink(QString link, QString email)
{
    const QPointer<LoginScreen> self(this);
    const ScreenTexts texts(this);
    // Checked before the phase changes, so after an unusable link the user can still type the
    // code.
    if (!LoginLinkListener::isUsableEmailLink(link)) {
        setBanner(LoginBanner{LoginSeverity::error, texts::invalidSignInLink(*texts), {}, {}});
        co_return;
    }
    phase_ = LoginPhase::completing;
    banner_.reset();
    rebuild();
    std::optional<LoginBanner> failure;
    std::optional<QString> failureText;
    try {
        auto exchange =
            inApplication([signIn = signIn_, email, link] { return signIn->completeSignInWithEmailLink(email, link); });
        co_await withTimeout(std::move(exchange), kExchangeLimitMs);
    } catch (const TimeoutError&) {
        failure = LoginBanner{LoginSeverity::error, texts::somethingWentWrong(*ScreenTexts(this)), {}, {}};
    } catch (const std::exception& error) {
        failureText = SignInFlows::failureText(error, *ScreenTexts(this).operator->());
        if (!failureText) {
            failure = LoginBanner{LoginSeverity::error, texts::signInLinkExpired(*ScreenTexts(this)), {}, {}};
        }
    }
    if (failureText) {
        const ScreenTexts now(this);
        failure = LoginBanner{LoginSeverity::error, *failureText, {}, {}};
        // Follows the rule of the resend link in the view: a new mail is offered once the
        // countdown has ended, otherwise the banner comes without an action.
        if (resendSeconds_ == 0) {
            failure->actionLabel = texts::resendLink(*now);
            failure->action = [self] {
                if (self) {
                    LoginScreen* screen = self;
                    screen->scope_.start([screen] { return screen->submitLink(); });
                }
            };
        }
    }
    if (failure) {
        // Returns to the sent-link view, where the code field offers a second way in.
        phase_ = LoginPhase::linkSent;
        setBanner(failure);
        co_return;
    }
    refreshGate();
    armWatchdog();
    // The link was opened outside this window, so the window is brought back to the front at the
    // end.
    co_await raiseWindow();
}

QCoro::Task<> LoginScreen::submitCode()
{
    const QString code = codeField()->text();
    // The button, Enter and the sixth digit all lead here. Whichever comes second finds the page
    // busy and stops, so a code is not sent twice at the same time.
    if (code.size() != 6 || busy()) {
        co_return;
    }
    phase_ = LoginPhase::completing;
    banner_.reset();
    codeError_.reset();
    // Recorded before the answer is known, so a refused code also counts as tried in
    // onCodeEdited().
    lastCode_ = code;
    rebuild();
    std::optional<QString> failureText;
    try {
        auto exchange = inApplication(
            [signIn = signIn_, code, email = sentToEmail_] { return signIn->signInWithEmailCode(code, email); });
        co_await withTimeout(std::move(exchange), kExchangeLimitMs);
    } catch (const std::exception& error) {
        failureText = SignInFlows::failureText(error, *ScreenTexts(this).operator->());
        if (!failureText) {
            failureText = texts::somethingWentWrong(*ScreenTexts(this));
        }
    }
    if (failureText) {
        phase_ = LoginPhase::linkSent;
        // Shown at the code field and not as a banner; the digits stay there for correction, and
        // the keyboard returns to them.
        codeError_ = failureText;
        focusAfterRebuild_ = codeField()->edit();
        rebuild();
        co_return;
    }
    refreshGate();
    armWatchdog();
}

// Describes what is special to this provider and leaves phase, banner and errors to
// runBrowserSignIn(), which Apple's sign-in shares.
QCoro::Task<> LoginScreen::onGoogle()
{
    // The button shows the state of the last rebuild, so the conditions are tested again at the
    // moment of the press.
    if (busy() || !googleAvailable_) {
        co_return;
    }
    BrowserSignIn google;
    // Holds the shared SignInFlows itself, so the object stays alive for a sign-in that outlasts
    // the page.
    google.run = [signIn = signIn_](QString closeText, std::function<void()> onReturn) {
        return signIn->signInWithGoogle(std::move(closeText), std::move(onReturn));
    };
    google.cancel = [] { SignInFlows::cancelGoogle(); };
    google.fallbackText = [](const AppLocalizations& texts) { return texts::couldNotSignInWithGoogle(texts); };
    google.logLabel = QStringLiteral("Google sign-in");
    google.logDetail = true;
    QCoro::Task<> signIn = runBrowserSignIn(std::move(google));
    co_await std::move(signIn);
}

QCoro::Task<> LoginScreen::onApple()
{
    if (busy() || !appleAvailable_) {
        co_return;
    }
    BrowserSignIn apple;
    apple.run = [signIn = signIn_](QString closeText, std::function<void()> onReturn) {
        return signIn->signInWithApple(std::move(closeText), std::move(onReturn));
    };
    apple.cancel = [] { SignInFlows::cancelApple(); };
    apple.fallbackText = [](const AppLocalizations& texts) { return texts::couldNotSignInWithApple(texts); };
    apple.logLabel = QStringLiteral("Apple sign-in");
    QCoro::Task<> signIn = runBrowserSignIn(std::move(apple));
    co_await std::move(signIn);
}

// Shows a banner with a way to cancel, waits for the browser and returns to idle whatever the
// result. The flow is taken by value, because it is still needed after the wait.
QCoro::Task<> LoginScreen::runBrowserSignIn(BrowserSignIn flow)
{
    const QPointer<LoginScreen> self(this);
    const ScreenTexts texts(this);
    phase_ = LoginPhase::submitting;
    setBanner(
        LoginBanner{LoginSeverity::info, texts::finishSignInInBrowser(*texts), texts::cancel(*texts), flow.cancel});
    std::optional<QString> failureText;
    try {
        // Called from work that may outlive the page, hence the check before the window is raised.
        std::function<void()> onReturn = [self] {
            if (self) {
                self->raiseWindowSoon();
            }
        };
        auto browser = [run = flow.run, closeText = texts::youCanCloseThisWindow(*texts), onReturn] {
            return run(closeText, onReturn);
        };
        QCoro::Task<> signIn = inApplication(std::move(browser));
        co_await std::move(signIn);
    } catch (const std::exception& error) {
        failureText = SignInFlows::failureText(error, *ScreenTexts(this).operator->());
        if (!failureText) {
            // The error's message goes to the debug log only for a flow that asks for it;
            // otherwise the type alone is written.
            if (flow.logDetail) {
                qCDebug(lcAuth).noquote()
                    << flow.logLabel + QStringLiteral(": unexpected") << typeid(error).name() << ":" << error.what();
            } else {
                qCDebug(lcAuth).noquote() << flow.logLabel + QStringLiteral(": unexpected") << typeid(error).name();
            }
            failureText = flow.fallbackText(*ScreenTexts(this).operator->());
        }
    }
    phase_ = LoginPhase::idle;
    if (failureText) {
        setBanner(LoginBanner{LoginSeverity::error, *failureText, {}, {}});
        co_return;
    }
    // An end without an error is not taken for a success: the session decides. With none, the page
    // simply goes back to its idle form.
    if (signIn_->hasSession()) {
        refreshGate();
        armWatchdog();
    }
    // Takes down the note about finishing in the browser, and its rebuild() shows the idle phase
    // set above.
    setBanner(std::nullopt);
}

// Signs out first and clears the page afterwards, so if signing out throws, the fatal view stays
// with both of its choices.
QCoro::Task<> LoginScreen::signOutAndStartOver()
{
    auto signingOut = inApplication([signIn = signIn_] { return signIn->signOut(); });
    co_await std::move(signingOut);
    // A watchdog still running would put the fatal view over the fresh form.
    watchdog_.cancel();
    phase_ = LoginPhase::idle;
    mode_ = LoginMode::link;
    banner_.reset();
    rebuild();
}

} // namespace merovin
