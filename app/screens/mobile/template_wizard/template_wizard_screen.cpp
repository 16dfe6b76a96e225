/*
 * Ties the wizard's controller, publisher and optional AI pages to one stacked layout. The
 * controller holds the page index and the draft: its page changes put a freshly built page in the
 * pager, while its draft changes mostly just refresh the Continue button. A create request hands
 * the draft to the publisher, whose status then replaces the pager with a creating, success or
 * error view. Pages write their edits back to the controller's draft, so a page can be thrown away
 * and built again without losing them.
 */
#include "app/screens/mobile/template_wizard/template_wizard_screen.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_branch.h"
#include "app/screens/mobile/template_wizard/pages/basics_step.h"
#include "app/screens/mobile/template_wizard/pages/enroll_method_step.h"
#include "app/screens/mobile/template_wizard/pages/intro_step.h"
#include "app/screens/mobile/template_wizard/pages/links_step.h"
#include "app/screens/mobile/template_wizard/pages/location_step.h"
#include "app/screens/mobile/template_wizard/pages/review_step.h"
#include "app/screens/mobile/template_wizard/pages/type_step.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_account_button.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_chrome.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_pager.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/enroll_qr/enroll_step.h"
#include "app/widgets/pass_preview/preview_identity.h"
#include "platform/os/after_next_frame.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace merovin {
namespace {

// The success block's round gradient with a white check.
class SuccessMark : public QWidget {
public:
    SuccessMark() { setFixedSize(kWizardMetrics.successCircle, kWizardMetrics.successCircle); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(rect().topLeft(), rect().topRight());
        fill.setColorAt(0, palette::color(wizard_colors::kGradientStart));
        fill.setColorAt(1, palette::color(wizard_colors::kGradientEnd));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect());
        const qreal icon = kWizardMetrics.successCheck;
        // Half of the leftover space on each side centres the check: an icon of 40 in a circle of
        // 80 would start at 20.
        paintMerovinIcon(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                         MerovinIcon::filled(QStringLiteral("check")), palette::color(palette::kWhite));
    }
};

// Puts the content midway between two equal stretches and gives the view `key` as its object name.
// The returned view owns the content.
QWidget* centred(const QString& key, QWidget* content)
{
    auto* view = new QWidget();
    view->setObjectName(key);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(kWizardMetrics.statusEdge, kWizardMetrics.statusEdge, kWizardMetrics.statusEdge,
                               kWizardMetrics.statusEdge);
    column->addStretch(1);
    column->addWidget(content);
    column->addStretch(1);
    return view;
}

QWidget* successBlock(const QString& title, const QString& subtitle)
{
    auto* block = new QWidget();
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.introGapSmall);
    column->addWidget(new SuccessMark(), 0, Qt::AlignHCenter);
    auto* heading = new MerovinText(title, merovinFont(kWizardPageTitleFont), palette::color(palette::kWhite), 0);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* line = new MerovinText(subtitle, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    return block;
}

// Labels are replaced by position, so the default fields must begin with full name, email and
// phone in this order. Adding or moving a default field means changing these indexes too.
std::vector<EnrollFieldSpec> localizedDefaultFields(const AppLocalizations& texts)
{
    std::vector<EnrollFieldSpec> fields = EnrollConfig::defaults().fields;
    fields[0].label = texts.enrollFieldFullName();
    fields[1].label = texts.enrollFieldEmail();
    fields[2].label = texts.enrollFieldPhone();
    return fields;
}

} // namespace

// `controller_` reads from `inputs_`, not from the parameter, which has been moved from by then.
// This needs `inputs_` to stay declared before `controller_` in the class, since members are
// initialized in declaration order.
TemplateWizardScreen::TemplateWizardScreen(TemplateWizardInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)),
      controller_(WizardControllerInputs{inputs_.showIntro, inputs_.companyName, inputs_.sampleAccent})
{
    setObjectName(QStringLiteral("template-wizard"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(page);
    {
        // The localized defaults go in before the controller's signals are connected below, so
        // they cannot trigger a page build while the pager does not exist yet.
        const ScreenTexts texts(this);
        controller_.applyLocalizedDefaults(passRowLabelsFor(*texts.operator->()),
                                           localizedDefaultFields(*texts.operator->()));
    }
    WizardPublishInputs publishing;
    // The publisher object calls back into this screen, which adds the chosen enroll preset and
    // the texts before the draft goes out.
    publishing.publish = [this](TemplateDraft draft, std::function<void()> started) {
        return publish(std::move(draft), std::move(started));
    };
    publishing.navigate = inputs_.navigate;
    publishing.clock = inputs_.clock;
    publisher_ = new WizardPublisher(publishing, this);

    stack_ = new QStackedLayout(this);
    pager_ = new WizardPager();
    stack_->addWidget(pager_);
    // Both services are needed. Otherwise `ai_` stays null, which openAi() and the design page
    // check before they use it.
    if (inputs_.ai.ai && inputs_.ai.meta) {
        WizardAiInputs ai;
        ai.services = inputs_.ai;
        ai.languageCode = inputs_.languageCode;
        // Read at call time, so the AI pages get the draft as it is then and not as it was when
        // the screen was made.
        ai.workingDraft = [this] { return controller_.draft(); };
        ai.accountButton = [this]() -> QWidget* { return accountButton(); };
        ai.preview = inputs_.design.preview;
        ai.fetch = inputs_.design.preview.fetch;
        ai_ = new WizardAiBranch(ai);
        stack_->addWidget(ai_);
        connect(ai_, &WizardAiBranch::accepted, this, [this](const TemplateDraft& draft) {
            // The draft is stored before the pager moves, so the design page built next already
            // shows the accepted one.
            controller_.setDraft(draft);
            exitAiTo(WizardController::kDesignPage);
        });
        connect(ai_, &WizardAiBranch::left, this,
                [this](bool startDesigner) { exitAiTo(aiLeavePage(startDesigner, controller_.index())); });
    }
    connect(&controller_, &WizardController::pageChanged, this, [this](int index) {
        // Worked out now, because showPage() overwrites `shownIndex_`: going from 2 to 3 is
        // forward, from 3 to 2 is not.
        const bool forward = index > shownIndex_;
        // The exchange clears the flag as it reads it, so a jump out of the AI pages affects one
        // page change and later ones animate again.
        if (std::exchange(jumpNext_, false)) {
            // Back from the AI pages: straight to the page once the pager is on screen again.
            QWidget* painted = pager_->current() != nullptr ? pager_->current() : pager_;
            runAfterNextFrame(painted, [this] { showPage(false, true); });
            return;
        }
        // The change may come from a button on the page that is about to be replaced, so the swap
        // waits for the event loop, after that button's handler has returned. If two changes
        // arrive before the timers fire, the first call shows the latest index and the second
        // finds nothing to do. With `this` as context, the call is dropped when the screen is
        // gone.
        QTimer::singleShot(0, this, [this, forward] { showPage(true, forward); });
    });
    connect(&controller_, &WizardController::changed, this, [this] {
        // The design page has two forms under one index, with a different frame for each, so a
        // flip between them needs a new page although the index stays the same. It is shown
        // without animation, which also gets it past the same-index check in showPage().
        if (shownIndex_ == WizardController::kDesignPage &&
            shownDesignChoice_ != controller_.isDesignChoice(WizardController::kDesignPage)) {
            QTimer::singleShot(0, this, [this] { showPage(false, true); });
            return;
        }
        // Other draft changes leave the page's widgets in place and touch only the button.
        refreshContinue();
    });
    connect(&controller_, &WizardController::createRequested, this,
            [this] { publisher_->create(controller_.draft()); });
    connect(publisher_, &WizardPublisher::changed, this, [this] { refreshStatus(); });
    // The first page is shown directly, with everything it can call already set up above.
    showPage(false, true);
}

// Stores the wanted size and tells the parent layout that the size hint has changed. Passing an
// invalid size brings the default column back.
void TemplateWizardScreen::setFillSize(const QSize& size)
{
    fill_ = size;
    updateGeometry();
}

QSize TemplateWizardScreen::sizeHint() const
{
    // A default QSize is invalid, so the metrics apply until setFillSize() has been called with a
    // real size.
    return fill_.isValid() ? fill_ : QSize(kWizardMetrics.columnWidth, kWizardMetrics.columnHeight);
}

QWidget* TemplateWizardScreen::currentPage() const
{
    return pager_->current();
}

// Builds the controller's current page and hands it to the pager. An animated call for the page
// already shown is dropped; a call without animation rebuilds it even at the same index.
void TemplateWizardScreen::showPage(bool animate, bool forward)
{
    const int index = controller_.index();
    if (index == shownIndex_ && animate) {
        return;
    }
    shownIndex_ = index;
    // Kept so that the `changed` handler can tell when the design page has switched form.
    shownDesignChoice_ = controller_.isDesignChoice(index);
    pager_->show(buildPage(index), forward, animate);
}

void TemplateWizardScreen::openAi()
{
    if (ai_ == nullptr) {
        return;
    }
    // The focus stays where it is: the stack would hand it to the AI page's first field.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && pager_->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    // The focus has been cleared by now, so the switch has no focused pager widget to react to.
    stack_->setCurrentWidget(ai_);
    ai_->open();
}

// Brings the pager back and moves it to `page` without animation. The flag has to be set before
// goTo(), because the pageChanged handler takes it to choose between a jump and an animated move.
void TemplateWizardScreen::exitAiTo(int page)
{
    stack_->setCurrentWidget(pager_);
    jumpNext_ = true;
    controller_.goTo(page);
}

// Makes a new button on each call, since a widget has one parent and each page, like the AI
// branch, needs its own.
WizardAccountButton* TemplateWizardScreen::accountButton()
{
    return new WizardAccountButton(WizardAccountInputs{inputs_.email, inputs_.logoutSteps});
}

// Builds a new page from the controller's present state. Index 0 is the intro and the one page
// without the wizard frame; 1 to 6 are framed steps, and whatever else arrives becomes the review
// page.
QWidget* TemplateWizardScreen::buildPage(int index)
{
    switch (index) {
    case 0: {
        IntroStepInputs intro;
        intro.onGetStarted = [this] { controller_.next(); };
        intro.animate = inputs_.showIntro;
        intro.onSkip = [this] { scope_.start([this] { return exitWithoutCreating(); }); };
        intro.businessName = controller_.draft().issuerName;
        intro.memberName = inputs_.holderName.value_or(QString());
        return new IntroStep(intro, accountButton());
    }
    case 1: {
        // This page stacks two steps in one body; both work on the same controller.
        auto* body = new QWidget();
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(QMargins());
        column->setSpacing(kWizardMetrics.sectionGap);
        column->addWidget(new TypeStep(controller_));
        column->addWidget(new BasicsStep(controller_));
        return framed(index, body);
    }
    case 2: {
        DesignStepInputs design = inputs_.design;
        const ScreenTexts texts(this);
        // The callback can run long after this function has returned, so it shares ownership of
        // the catalogue instead of pointing at a local.
        auto catalogue = std::shared_ptr<AppLocalizations>(lookupAppLocalizations(AppL10n::locale()));
        design.services.failureText = [catalogue](const std::exception& error) {
            return templateUploadFailureMessage(*catalogue, error);
        };
        if (ai_ != nullptr) {
            design.onAi = [this] { openAi(); };
        }
        return framed(index, new DesignStep(controller_, design));
    }
    case 3:
        return framed(index, buildLinksStep(controller_.draft().links, [this](std::vector<WizardLink> links) {
                          // The copy starts from the draft at the time of the edit, not from the
                          // one the page was built with, so changes made to other fields in
                          // between are kept.
                          controller_.setDraft(controller_.draft().copyWith({.links = std::move(links)}));
                      }));
    case 4:
        return framed(index, new EnrollMethodStep(controller_));
    case 5:
        return framed(index, buildEnrollPage());
    case 6:
        return framed(index, new LocationStep(controller_, inputs_.location));
    default:
        break;
    }
    return framed(index, new ReviewStep(controller_, inputs_.design.preview));
}

// Fills the enroll step from the draft, then keeps the two in step: the callbacks store the user's
// choices in the controller, and the `changed` connection pushes the stored config and preset back
// into the step. A logo known only by its URL is loaded in the background and set when it arrives.
QWidget* TemplateWizardScreen::buildEnrollPage()
{
    const ScreenTexts texts(this);
    const TemplateDraft& draft = controller_.draft();
    EnrollStepInputs given;
    given.presetId = draft.enrollPresetId;
    given.presets = controller_.enrollPresets(texts->wizardEnrollPresetYours());
    given.config = draft.enroll;
    given.method = draft.enrollMethod;
    given.businessName = draft.issuerName;
    given.country = inputs_.country;
    auto* step = new EnrollStep(
        given,
        [this](const QString& id) { controller_.setDraft(controller_.draft().copyWith({.enrollPresetId = id})); },
        [this](const EnrollConfig& config) { controller_.setDraft(controller_.draft().copyWith({.enroll = config})); });
    step->setObjectName(QStringLiteral("wizard-enroll-step"));
    const std::optional<PassImageSource> logo = resolveWizardImage(draft.logo, std::nullopt, std::nullopt);
    // A logo already held as bytes starts no fetch here, and without a fetch function the step is
    // shown as it is.
    if (logo && !logo->isBytes() && inputs_.design.preview.fetch) {
        // The page may be replaced while the logo loads; the QPointer then turns null and the
        // result is dropped.
        QPointer<EnrollStep> target(step);
        scope_.start(
            [fetch = inputs_.design.preview.fetch, url = logo->url]() -> QCoro::Task<QByteArray> {
                // A failed fetch ends as empty bytes, which decode to a null image, so the step
                // simply keeps its look without the logo.
                try {
                    QByteArray bytes = co_await fetch(url);
                    co_return bytes;
                } catch (const std::exception&) {
                    co_return QByteArray();
                }
            },
            [target](const QByteArray& bytes) {
                const QImage image = QImage::fromData(bytes);
                if (target && !image.isNull()) {
                    target->setLogo(image);
                }
            });
    }
    // With `step` as the context object, the connection ends when the step is destroyed, so the
    // captured pointer is not used after that.
    connect(&controller_, &WizardController::changed, step,
            [this, step] { step->setState(controller_.draft().enroll, controller_.draft().enrollPresetId); });
    return step;
}

QWidget* TemplateWizardScreen::framed(int index, QWidget* body)
{
    const ScreenTexts texts(this);
    WizardChromeInputs chrome;
    chrome.step = index;
    chrome.stepCount = WizardController::kStepCount;
    chrome.onBack = [this] { back(); };
    chrome.continueLabel =
        index == WizardController::kLastPage ? texts->wizardCreateTemplate() : texts->wizardContinue();
    // The callback stays empty while the page may not be left; refreshContinue() supplies it once
    // the controller allows the move.
    if (controller_.continueEnabled(index)) {
        chrome.onContinue = [this] { controller_.next(); };
    }
    // While a design is still being chosen there is no Continue button and the body takes the full
    // height. These two are set only here, which is why a change of the choice rebuilds the page.
    chrome.showContinue = !controller_.isDesignChoice(index);
    chrome.fillHeight = controller_.isDesignChoice(index);
    return new WizardChrome(chrome, body, accountButton());
}

// Updates the label and callback of the visible frame without rebuilding the page, so the focus in
// its fields survives each edit.
void TemplateWizardScreen::refreshContinue()
{
    auto* chrome = qobject_cast<WizardChrome*>(pager_->current());
    // The cast gives null when the pager holds no page or one without the frame, such as the
    // intro.
    if (chrome == nullptr) {
        return;
    }
    const ScreenTexts texts(this);
    const int index = controller_.index();
    chrome->setContinue(index == WizardController::kLastPage ? texts->wizardCreateTemplate() : texts->wizardContinue(),
                        controller_.continueEnabled(index) ? std::function<void()>([this] { controller_.next(); })
                                                           : std::function<void()>());
}

// The controller steps back by itself; only when it answers `close` is the host asked to close the
// wizard. Unlike exitWithoutCreating(), this does not navigate when closing fails.
void TemplateWizardScreen::back()
{
    if (controller_.back() == WizardBack::close && inputs_.close) {
        inputs_.close();
    }
}

// Leaves the wizard after a skip. The skip is recorded first and awaited, then the host is asked
// to close; if there is no close function or it returns false, the members page is opened instead.
QCoro::Task<> TemplateWizardScreen::exitWithoutCreating()
{
    if (inputs_.markSkipped) {
        try {
            // A failure to record the skip is swallowed, so it does not keep the user in the
            // wizard.
            co_await inputs_.markSkipped(inputs_.uid);
        } catch (const std::exception&) {
        }
    }
    const bool closed = inputs_.close && inputs_.close();
    if (!closed && inputs_.navigate) {
        inputs_.navigate(QStringLiteral("/members"));
    }
}

// Runs one publish with texts looked up once at the start. Without a publisher it ends at once
// with no outcome.
QCoro::Task<std::optional<PublishOutcome>> TemplateWizardScreen::publish(TemplateDraft draft,
                                                                         std::function<void()> started)
{
    // The coroutine frame owns the catalogue, so the raw pointers passed on below stay valid until
    // the awaited publish has ended.
    auto catalogue = std::shared_ptr<AppLocalizations>(lookupAppLocalizations(AppL10n::locale()));
    if (!inputs_.publisher) {
        co_return std::nullopt;
    }
    // The preset is taken from the controller before the wait, so a change made while publishing
    // runs does not alter this form.
    PublishForm form{controller_.chosenEnrollPreset(catalogue->wizardEnrollPresetYours()), catalogue.get()};
    std::optional<PublishOutcome> outcome =
        co_await inputs_.publisher->publish(std::move(draft), catalogue.get(), std::move(started), std::move(form));
    co_return outcome;
}

// Shows the pager while the publisher is idle and the status view otherwise. The view counts as
// changed when the status, the error text, the presence of a record or the exit flag differs: when
// `showExit` turns true after a success, the view is rebuilt and gains its exit button.
void TemplateWizardScreen::refreshStatus()
{
    if (publisher_->status() == WizardCreateStatus::idle) {
        stack_->setCurrentWidget(pager_);
        return;
    }
    // The view is built again only when what it shows changes, so another change keeps the focus on it.
    const std::tuple<WizardCreateStatus, QString, bool, bool> view{
        publisher_->status(), publisher_->errorText(), publisher_->createdRecord().has_value(), publisher_->showExit()};
    // begin() and finish() enclose one round of asking for rows, so an early return between them
    // would leave the round open.
    status_.begin();
    QWidget* shown = status_.row(QStringLiteral("wizard-status"), view, [this] { return buildStatusView(); });
    // A view kept from the last round is already in the stack and must not be added twice; a newly
    // built one is not there yet.
    if (stack_->indexOf(shown) < 0) {
        stack_->addWidget(shown);
    }
    stack_->setCurrentWidget(shown);
    status_.finish();
}

// Builds the view for the present status. Creating shows a loader; success has a scrolling form
// when a created record is at hand and a short centred one when not; what is left falls through to
// the error view with its retry button.
QWidget* TemplateWizardScreen::buildStatusView()
{
    const ScreenTexts texts(this);
    switch (publisher_->status()) {
    case WizardCreateStatus::creating: {
        auto* block = new QWidget();
        auto* column = new QVBoxLayout(block);
        column->setSpacing(kWizardMetrics.bodyGap);
        column->addWidget(new MerovinLoader(kWizardMetrics.loader), 0, Qt::AlignHCenter);
        auto* text = new MerovinText(texts->wizardCreating(), merovinFont(MerovinFontRole::bodyStrong),
                                     palette::color(palette::kWhite));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        return centred(QStringLiteral("wizard-creating"), block);
    }
    case WizardCreateStatus::success: {
        if (const std::optional<TemplateRecord>& record = publisher_->createdRecord()) {
            auto* content = new QWidget();
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(kWizardMetrics.statusEdge, kWizardMetrics.statusEdge, kWizardMetrics.statusEdge,
                                       kWizardMetrics.statusEdge);
            column->setSpacing(kWizardMetrics.bodyGap);
            column->addWidget(successBlock(texts->wizardSignUpLiveTitle(), texts->wizardCreatedSubtitle()));
            // The panel is optional, but the Done button is added either way, so this form can be
            // left without it.
            if (inputs_.qrPanel) {
                column->addWidget(inputs_.qrPanel(*record));
            }
            auto* done = MerovinButton::text(texts->done(), [this] { publisher_->leave(); });
            done->setObjectName(QStringLiteral("wizard-success-done"));
            column->addWidget(done, 0, Qt::AlignHCenter);
            auto* scroll = new QScrollArea();
            scroll->setObjectName(QStringLiteral("wizard-success-qr"));
            // The content follows the viewport's width and scrolls when it is taller than the
            // screen.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(content);
            // QScrollArea::setWidget turns on the content's own background fill, so both the
            // content and the viewport behind it are given the page colour.
            paintWizardBackground(content);
            paintWizardBackground(scroll->viewport());
            return scroll;
        }
        auto* block = new QWidget();
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(QMargins());
        column->setSpacing(kWizardMetrics.bodyGap);
        column->addWidget(successBlock(texts->wizardCreated(), texts->wizardCreatedSubtitle()));
        // The button appears only once the publisher asks for it; the rebuild in refreshStatus()
        // brings it in.
        if (publisher_->showExit()) {
            auto* exit = MerovinButton::text(texts->continueLabel(), [this] { publisher_->leave(); });
            exit->setObjectName(QStringLiteral("wizard-success-exit"));
            column->addWidget(exit, 0, Qt::AlignHCenter);
        }
        return centred(QStringLiteral("wizard-success"), block);
    }
    case WizardCreateStatus::error:
    // refreshStatus() returns before building when idle, so this case is here to complete the
    // switch.
    case WizardCreateStatus::idle:
        break;
    }
    auto* block = new QWidget();
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.bodyGap);
    column->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("error_outline")),
                                          kWizardMetrics.errorIcon, palette::color(wizard_colors::kError)),
                      0, Qt::AlignHCenter);
    auto* text = new MerovinText(publisher_->errorText(), merovinFont(MerovinFontRole::body),
                                 palette::color(palette::kWhite), 0);
    text->setObjectName(QStringLiteral("wizard-error-text"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // Retry sends the draft the controller holds at the moment of the click, and the publisher's
    // next status replaces this view.
    auto* retry = new MerovinButton(texts->retry(), [this] { publisher_->create(controller_.draft()); });
    retry->setObjectName(QStringLiteral("wizard-retry"));
    retry->setBackgroundOverride(palette::color(palette::kAccent));
    retry->setFixedHeight(kWizardMetrics.buttonHeight);
    column->addWidget(retry);
    return centred(QStringLiteral("wizard-error"), block);
}

} // namespace merovin
