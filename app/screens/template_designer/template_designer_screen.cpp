/*
 * Runs a step-by-step editor around the one draft held by controller_. An edit in the shown step
 * arrives in setDraft(), which passes the new draft back to that step, the preview and the footer
 * without rebuilding. Navigation, the AI flow, the publish state and width changes go through
 * rebuild(), which picks the strip, body and footer for the current state and reuses kept widgets.
 * Loading art, publishing and the discard question run as coroutines started through scope_. Every
 * way out ends in close(), which informs the owner at most once.
 */
#include "app/screens/template_designer/template_designer_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/designer_texts.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/enroll_presets.h"
#include "app/models/pass_face.h"
#include "app/providers/ai_draft_flow.h"
#include "app/screens/template_designer/ai/designer_ai_host.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/screens/template_designer/designer_resources.h"
#include "app/screens/template_designer/designer_step_chip.h"
#include "app/screens/template_designer/steps/designer_design_step.h"
#include "app/screens/template_designer/steps/designer_enroll_links.h"
#include "app/screens/template_designer/steps/designer_enroll_step.h"
#include "app/screens/template_designer/steps/designer_links_step.h"
#include "app/screens/template_designer/steps/designer_review_step.h"
#include "app/screens/template_designer/steps/designer_setup_step.h"
#include "app/widgets/enroll_qr/enroll_form_preview.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {
namespace {

inline constexpr qint64 kCloseAfterSuccessMs = 900;

QString stepLabel(const AppLocalizations& texts, DesignerStep step)
{
    // There is no default branch, so a compiler can warn when a new step is left out. Review
    // leaves the switch and takes the return at the end, which also gives the function a result on
    // every path.
    switch (step) {
    case DesignerStep::setup:
        return texts::designerStepSetup(texts);
    case DesignerStep::design:
        return texts::wizardAiDesignLabel(texts);
    case DesignerStep::links:
        return texts::designerStepLinks(texts);
    case DesignerStep::signUp:
        return texts::enrollQrDesignSignUp(texts);
    case DesignerStep::location:
        return texts::wizardLocationTitle(texts);
    case DesignerStep::review:
        break;
    }
    return texts::designerStepReview(texts);
}

QFrame* divider()
{
    auto* line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:%1;").arg(palette::color(palette::kLine).name()));
    return line;
}

QScrollArea* scrolling(QWidget* content, const QString& extraStyle = QString())
{
    auto* area = new QScrollArea();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    // The extra style lands inside the QScrollArea rule, so a caller passes bare declarations such
    // as "border-left:1px solid ...;" without a selector.
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;%1}").arg(extraStyle));
    area->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns on the content's background filling; set earlier,
    // it would be undone and the page colour would be covered.
    content->setAutoFillBackground(false);
    return area;
}

} // namespace

TemplateDesignerScreen::TemplateDesignerScreen(DesignerScreenInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("template-designer"));
    ensureDesignerResources();
    // Lets the screen itself take the keyboard focus, so that keyPressEvent() can receive Escape
    // when no field has it.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(page);
    // The issuer name and the row labels go into the controller before the first rebuild(),
    // because makeStep() hands the controller's draft to the step it creates.
    controller_.fillIssuerName(inputs_.companyName);
    {
        const ScreenTexts texts(this);
        controller_.localiseRowLabels({texts::memberName(*texts), texts::points(*texts), texts::stamps(*texts)});
    }
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    root->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(kDesignerMetrics.headerPadding);
    header->setSpacing(kDesignerMetrics.headerGap);
    const ScreenTexts texts(this);
    auto* closeButton = new MerovinIconButton(MerovinIcon::rounded("close"), texts::designerDiscard(*texts),
                                              [this] { requestClose(); });
    closeButton->setObjectName(QStringLiteral("designer-close"));
    header->addWidget(closeButton);
    header->addWidget(new MerovinText(texts::designerNewTemplate(*texts), merovinFont(MerovinFontRole::title),
                                      palette::color(palette::kWhite), 1));
    header->addStretch(1);
    // The strip, body and footer layouts start empty here; rebuild() fills them, so they must all
    // exist before it is first called.
    strip_ = new QHBoxLayout();
    strip_->setSpacing(kDesignerMetrics.chipGap);
    header->addLayout(strip_);
    root->addLayout(header);
    root->addWidget(divider());
    body_ = new QVBoxLayout();
    body_->setContentsMargins(QMargins());
    root->addLayout(body_, 1);
    footerFrame_ = new QWidget();
    auto* footerColumn = new QVBoxLayout(footerFrame_);
    footerColumn->setContentsMargins(QMargins());
    footerColumn->addWidget(divider());
    footer_ = new QHBoxLayout();
    footer_->setContentsMargins(kDesignerMetrics.footerPadding);
    footerColumn->addLayout(footer_);
    root->addWidget(footerFrame_);
    // The flow exists only when both services are given. openAi() and leaveAi() use ai_ unchecked:
    // the first is called behind a check in makeStep(), the second from the host that is built
    // only while aiOpen() holds.
    if (inputs_.ai.services.ai && inputs_.ai.services.meta) {
        const QString language = inputs_.ai.languageCode;
        // The draft is passed as a callback, so the flow reads the controller's draft at the
        // moment it asks and not the one from construction.
        ai_ = std::make_unique<AiDraftFlow>(
            inputs_.ai.services, AiDraftFlowPolicy{}, [this] { return controller_.draft(); },
            [language] { return language; });
        connect(ai_.get(), &AiDraftFlow::changed, this, [this] {
            // While the flow is in a stage, this screen leaves its changes alone. Once the stage
            // is none and the host is still recorded, the body must be exchanged; buildBody() then
            // clears aiHost_, so later signals cause no further rebuild.
            if (!aiOpen() && aiHost_) {
                rebuild();
            }
        });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && ai_) {
                ai_->windowResumed();
            }
        });
    }
    rebuild();
    // Started after the first rebuild, so the screen can be used while the art is looked up;
    // setArt() brings the images into what is shown by then.
    scope_.start([this] { return loadDefaultArt(); });
}

QCoro::Task<> TemplateDesignerScreen::loadDefaultArt()
{
    // A local copy, which stays in the coroutine across its suspensions.
    const auto lookup = inputs_.preview.downloadUrl;
    if (!lookup) {
        co_return;
    }
    const QStringList paths{QStringLiteral("images/hero/loyalty/hero.png"), QStringLiteral("images/wideLogo/logo.png"),
                            QStringLiteral("images/icon/icon_87x87.png")};
    std::vector<std::optional<QString>> found;
    // The paths are asked one after the other. A lookup that throws a std::exception adds an empty
    // entry instead of ending the loop, so found has one entry per path and its indexes keep
    // matching.
    for (const QString& path : paths) {
        try {
            QCoro::Task<QString> asking = lookup(path);
            QString url = co_await std::move(asking);
            found.emplace_back(std::move(url));
        } catch (const std::exception&) {
            found.emplace_back(std::nullopt);
        }
    }
    // The order differs from that of the paths: 0 is the hero image, 2 the icon and 1 the wide
    // logo. art_ is read only now, so images picked during the lookups are part of what the
    // defaults are applied to.
    setArt(art_.withDefaults(found[0], found[2], found[1]));
}

void TemplateDesignerScreen::setArt(DesignerArt art)
{
    art_ = std::move(art);
    // The design step is the one step that shows art. When another is open, nothing is lost:
    // makeStep() gives the stored art_ to the next design step it makes.
    if (auto* design = dynamic_cast<DesignerDesignStep*>(step_.data())) {
        design->showArt(art_);
    }
    updatePreview();
}

TemplateDesignerScreen::~TemplateDesignerScreen()
{
    // The design steps go first, while the screen their running uploads report to is whole (they have no
    // meta-object of their own, so they are told apart by their type).
    QList<QPointer<QWidget>> steps;
    // The search covers all descendants, so it also finds a design step that is not the current
    // one. They are gathered first and deleted afterwards, as deleting during the search would
    // change the tree; a QPointer that has become null by then makes the delete do nothing.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (dynamic_cast<DesignerDesignStep*>(child) != nullptr) {
            steps.append(child);
        }
    }
    for (const QPointer<QWidget>& step : steps) {
        delete step.data();
    }
}

DesignerArt TemplateDesignerScreen::aiArt() const
{
    // Starts from an empty DesignerArt and takes over the banner and logo addresses only. The icon
    // is passed as empty, and anything else held in art_ is left out.
    return DesignerArt().withDefaults(art_.bannerUrl, std::nullopt, art_.logoUrl);
}

bool TemplateDesignerScreen::aiOpen() const
{
    // False as well when there is no flow at all. The strip, the footer and the body all branch on
    // this one answer.
    return ai_ && ai_->stage() != AiStage::none;
}

void TemplateDesignerScreen::openAi()
{
    ai_->open();
    // Needed here, because the handler of the changed signal does nothing while a stage is open.
    rebuild();
}

void TemplateDesignerScreen::leaveAi(bool manual)
{
    // Recorded before the flow closes, so the design step its close redraws is already the manual one.
    if (manual) {
        controller_.chooseManualDesign();
    }
    ai_->close();
    goTo(DesignerStep::design);
}

void TemplateDesignerScreen::acceptAi()
{
    std::optional<TemplateDraft> adopted = ai_->accept();
    // With no adopted draft the controller, the art and the current view stay as they are.
    if (!adopted) {
        return;
    }
    // The draft is stored before setArt(), which redraws the preview from the controller's draft
    // and would otherwise pair the new art with the old draft.
    controller_.setDraft(std::move(*adopted));
    // The draft brings its own images: what was picked before goes, and the art is the one its preview had.
    setArt(aiArt());
    goTo(DesignerStep::design);
}

void TemplateDesignerScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Two limits matter: compact, which decides the panes, and narrow, which decides the strip's
    // labels and connectors. A rebuild follows only when one of them is crossed, so dragging the
    // window within the same range leaves the widgets alone.
    const bool compactNow = DesignerController::compact(width());
    const bool narrowNow = width() < kDesignerStripLabelMinWidth;
    const bool compactBefore = laidOutWidth_ >= 0 && DesignerController::compact(laidOutWidth_);
    const bool narrowBefore = laidOutWidth_ >= 0 && laidOutWidth_ < kDesignerStripLabelMinWidth;
    const bool first = laidOutWidth_ < 0;
    // Stored before rebuild(), since buildStrip(), buildBody() and makeStep() lay out by this
    // width. While it is negative they use width() instead, and the first resize event rebuilds in
    // any case.
    laidOutWidth_ = width();
    if (first || compactNow != compactBefore || narrowNow != narrowBefore) {
        rebuild();
    }
}

void TemplateDesignerScreen::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same path as the close button, including the question before discarding.
    // Other keys go to QWidget, which passes them on to the parent.
    if (event->key() == Qt::Key_Escape) {
        requestClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TemplateDesignerScreen::setDraft(TemplateDraft draft)
{
    // The controller's copy is the reference, and the step is shown that copy rather than the
    // argument, which has been moved from. The footer is updated because an edit can change
    // whether Continue is enabled.
    controller_.setDraft(std::move(draft));
    if (step_) {
        step_->showDraft(controller_.draft());
    }
    updatePreview();
    buildFooter();
}

void TemplateDesignerScreen::goTo(DesignerStep step)
{
    controller_.goTo(step);
    rebuild();
    // The controller may decline the move. The comparison comes after rebuild(), so that the field
    // to point at is looked up in the step now shown.
    if (controller_.step() != step) {
        showInvalidLink();
    }
}

void TemplateDesignerScreen::next()
{
    const DesignerStep from = controller_.step();
    // A true result means there is no further step to show and creation starts. On false the
    // controller has either moved on or stayed; staying on the same step is taken as a link to
    // correct.
    if (controller_.next()) {
        startCreate();
        return;
    }
    rebuild();
    if (controller_.step() == from) {
        showInvalidLink();
    }
}

void TemplateDesignerScreen::showInvalidLink()
{
    // The key of the invalid field is also its object name in the step. If no link is invalid, or
    // the current step has no such field, nothing is scrolled or focused.
    const std::optional<QString> key = invalidEnrollLinkField(controller_.draft().enroll);
    QWidget* field = key && step_ ? step_->findChild<QWidget*>(*key) : nullptr;
    if (field == nullptr) {
        return;
    }
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("designer-form-scroll"))) {
        scroll->ensureWidgetVisible(field);
    }
    auto* box = qobject_cast<MerovinTextField*>(field);
    // A text field may wrap the widget that takes the typing. The focus goes to that inner editor
    // when there is one, otherwise to the field itself.
    QWidget* editor = box != nullptr && box->editorWidget() != nullptr ? box->editorWidget() : field;
    editor->setFocus(Qt::OtherFocusReason);
}

void TemplateDesignerScreen::rebuild()
{
    // begin() and finish() enclose one pass in which the strip and the body ask for their widgets
    // by key. The footer keeps its own widgets and stays outside. step_ is updated after the pass,
    // because buildBody() may have replaced or cleared it.
    kept_.begin();
    buildStrip();
    buildBody();
    kept_.finish();
    // A kept step shows the one draft and choice as they stand now, whatever changed them meanwhile.
    if (step_) {
        if (auto* design = dynamic_cast<DesignerDesignStep*>(step_.data())) {
            design->showManualChosen(controller_.manualDesignChosen());
        }
        step_->showDraft(controller_.draft());
    }
    buildFooter();
}

void TemplateDesignerScreen::buildStrip()
{
    // Holds all that a chip's look depends on; the comparison lets the kept chip be checked
    // against what is wanted now.
    struct ChipView {
        QString label;
        DesignerStepChip::State state = DesignerStepChip::State::ahead;
        bool showLabel = false;
        bool pressable = false;
        bool operator==(const ChipView&) const = default;
    };
    // Stays empty when the strip is not to be shown, which hides the whole box at the end.
    QList<QWidget*> rows;
    if (controller_.showsStepStrip() && !aiOpen()) {
        const ScreenTexts texts(this);
        const int stripWidth = laidOutWidth_ < 0 ? width() : laidOutWidth_;
        const bool narrow = stripWidth < kDesignerStripLabelMinWidth;
        for (int i = 0; i < kDesignerStepCount; ++i) {
            const auto step = static_cast<DesignerStep>(i);
            // A connector stands before every chip but the first, so n steps have n - 1
            // connectors, numbered from 1.
            if (i > 0) {
                rows << kept_.row(QStringLiteral("designer-connector-%1").arg(i), narrow, [&] {
                    auto* connector = new QFrame();
                    connector->setFrameShape(QFrame::HLine);
                    connector->setFixedWidth(narrow ? kDesignerMetrics.narrowConnector : kDesignerMetrics.connector);
                    return connector;
                });
            }
            const bool current = step == controller_.step();
            // With the current step at index 2, chips 0 and 1 are done, chip 2 is current and the
            // later ones are ahead. Current is tested first below.
            const bool done = i < DesignerController::stepIndex(controller_.step());
            const ChipView view{stepLabel(*texts.operator->(), step),
                                current ? DesignerStepChip::State::current
                                : done  ? DesignerStepChip::State::done
                                        : DesignerStepChip::State::ahead,
                                controller_.chipShowsLabel(step, stripWidth), controller_.chipPressable(step)};
            // The step is captured by value, as the handler is called long after this loop has
            // ended.
            const auto onTap = [this, step] { goTo(step); };
            // A chip takes its new state in place, so a chip pressed from the keyboard keeps the focus.
            rows << kept_.row(
                QStringLiteral("designer-chip-%1").arg(i), view,
                [&] {
                    auto* chip = new DesignerStepChip(i + 1, view.label, view.state, view.showLabel);
                    chip->setObjectName(QStringLiteral("designer-chip-%1").arg(i));
                    if (view.pressable) {
                        chip->setOnTap(onTap);
                    }
                    return chip;
                },
                [&](QWidget* kept, const ChipView& before) {
                    // The label is given to a chip only when it is made, while show() takes the
                    // state and the label's visibility. A changed label therefore refuses the
                    // update in place by returning false.
                    if (before.label != view.label) {
                        return false;
                    }
                    auto* chip = static_cast<DesignerStepChip*>(kept);
                    chip->show(view.state, view.showLabel);
                    // An empty function takes away the handler of a chip that could be pressed
                    // before and no longer can.
                    chip->setOnTap(view.pressable ? std::function<void()>(onTap) : std::function<void()>());
                    return true;
                });
        }
    }
    QWidget* box =
        kept_.box(QStringLiteral("designer-strip"), Qt::Horizontal, rows, QMargins(), kDesignerMetrics.chipGap);
    // A kept box is already in the layout, so it is added only when it is new there.
    if (strip_->indexOf(box) < 0) {
        strip_->addWidget(box);
    }
    box->setVisible(!rows.isEmpty());
}

void TemplateDesignerScreen::buildFooter()
{
    // While hidden, the footer is neither created nor updated; the next rebuild() that shows it
    // brings it up to date.
    footerFrame_->setVisible(controller_.showsStepStrip() && !aiOpen());
    if (!controller_.showsStepStrip() || aiOpen()) {
        return;
    }
    const ScreenTexts texts(this);
    // Made once and updated in place, so a press of Continue or Back from the keyboard keeps the focus.
    if (!footerNext_) {
        footerBack_ = MerovinButton::secondary(
            texts::back(*texts),
            [this] {
                controller_.back();
                rebuild();
            },
            MerovinButtonSize::regular, MerovinIcon::rounded("arrow_back"));
        footerBack_->setObjectName(QStringLiteral("designer-back"));
        footer_->addWidget(footerBack_);
        footer_->addStretch(1);
        footerStepOf_ =
            new MerovinText(QString(), merovinFont(MerovinFontRole::label), palette::color(palette::kSecondary), 1);
        footerStepOf_->setObjectName(QStringLiteral("designer-step-of"));
        footer_->addWidget(footerStepOf_);
        // Assigned last of the three widgets, so the check on footerNext_ above stands for all of
        // them. The handler stays the same on every step; controller_.next() decides whether a
        // press moves on or creates.
        footerNext_ = new MerovinButton(texts::wizardContinue(*texts), [this] { next(); });
        footerNext_->setObjectName(QStringLiteral("designer-next"));
        footer_->addWidget(footerNext_);
    }
    footerBack_->setVisible(controller_.showsBack());
    // Step indexes start at 0 and the text at 1, so index 2 is shown as step 3.
    footerStepOf_->setText(
        texts::wizardStepOf(*texts, DesignerController::stepIndex(controller_.step()) + 1, kDesignerStepCount));
    const bool review = controller_.step() == DesignerStep::review;
    footerNext_->setLabel(review ? texts::wizardCreateTemplate(*texts) : texts::wizardContinue(*texts));
    footerNext_->setEnabled(controller_.continueEnabled());
    footerNext_->setVisible(controller_.showsContinue());
}

DesignerStepView* TemplateDesignerScreen::makeStep()
{
    const auto onDraft = [this](TemplateDraft draft) { setDraft(std::move(draft)); };
    const TemplateDraft& draft = controller_.draft();
    switch (controller_.step()) {
    case DesignerStep::setup:
        return new DesignerSetupStep(draft, onDraft);
    case DesignerStep::design: {
        // The design step's uploads can still report while the screen is going away, so its
        // callbacks hold a guarded pointer and do nothing once it is null.
        QPointer<TemplateDesignerScreen> self(this);
        DesignerDesignInputs design;
        design.art = art_;
        design.onArt = [self](DesignerArt art) {
            if (self) {
                self->setArt(std::move(art));
            }
        };
        design.images = inputs_.images;
        design.manualChosen = controller_.manualDesignChosen();
        design.onAi = [self] {
            // The built-in flow comes first; without it the request goes to the owner's handler,
            // and with neither the press has no effect.
            if (self && self->ai_) {
                self->openAi();
            } else if (self && self->inputs_.onAiRequested) {
                self->inputs_.onAiRequested();
            }
        };
        design.onManual = [self] {
            if (self) {
                // The choice is kept in the controller, and rebuild() passes it to the step that
                // is already shown, so the step need not be made again.
                self->controller_.chooseManualDesign();
                self->rebuild();
            }
        };
        const int bodyWidth = laidOutWidth_ < 0 ? width() : laidOutWidth_;
        // In the compact layout the step is told to show a preview of its own.
        design.ownPreview = DesignerController::compact(bodyWidth);
        design.preview = inputs_.preview;
        return new DesignerDesignStep(draft, onDraft, std::move(design));
    }
    case DesignerStep::links:
        return new DesignerLinksStep(draft, onDraft);
    case DesignerStep::signUp:
        return new DesignerEnrollStep(draft, onDraft);
    case DesignerStep::location:
        return new DesignerLocationStep(draft, onDraft, inputs_.location);
    case DesignerStep::review:
        break;
    }
    return new DesignerReviewStep(draft, onDraft, [this] { startCreate(); });
}

void TemplateDesignerScreen::buildBody()
{
    // The body stays while what it is made for does (the AI, the publish state, or the step with its pane), so
    // a rebuild keeps the keyboard focus and the form's scroll.
    struct PublishView {
        // The error text is part of the comparison, so a second failure with another message does
        // not count as the same view.
        DesignerCreateStatus status;
        QString error;
        bool operator==(const PublishView&) const = default;
    };
    struct StepView {
        DesignerSidePane pane;
        bool compact;
        bool operator==(const StepView&) const = default;
    };
    // The side preview keeps its face from step to step; after the sign-up pane it starts anew.
    sideFace_ = preview_ ? preview_->face() : DesignerPassFace::applePoster;
    QWidget* shown = nullptr;
    // The order sets the priority: an open AI flow covers everything, then a publish state other
    // than idle, and the step form comes last. The constant true means the AI host has nothing
    // that would call for a new one while it is open.
    if (aiOpen()) {
        shown = kept_.row(QStringLiteral("designer-ai"), true, [&] {
            DesignerAiHost::Actions actions;
            actions.leave = [this](bool manual) { leaveAi(manual); };
            actions.accept = [this] { acceptAi(); };
            actions.art = [this] { return aiArt(); };
            auto* host = new DesignerAiHost(ai_.get(), inputs_.preview, inputs_.ai.launcher, actions);
            aiHost_ = host;
            return host;
        });
    } else if (controller_.createStatus() != DesignerCreateStatus::idle) {
        shown = kept_.row(QStringLiteral("designer-publish"), PublishView{controller_.createStatus(), errorText_},
                          [&] { return makePublishView(); });
    } else {
        const int bodyWidth = laidOutWidth_ < 0 ? width() : laidOutWidth_;
        // The view is the pane and the compact flag, not the width itself, so the step's form
        // survives resizing within one range. The step index is in the key, so each step has a
        // body of its own.
        const StepView view{controller_.sidePane(bodyWidth), DesignerController::compact(bodyWidth)};
        shown = kept_.row(QStringLiteral("designer-step-%1").arg(DesignerController::stepIndex(controller_.step())),
                          view, [&] { return makeStepBody(view.pane); });
    }
    if (!aiOpen()) {
        aiHost_ = nullptr;
    }
    // Only bodies from makeStepBody() carry this property. For any other view the three pointers
    // are cleared, so setDraft() and updatePreview() no longer reach widgets of a body that has
    // left the screen.
    if (!shown->property("designer-step-body").toBool()) {
        step_ = nullptr;
        preview_ = nullptr;
        enrollPreview_ = nullptr;
    }
    if (body_->indexOf(shown) < 0) {
        body_->addWidget(shown, 1);
    }
}

QWidget* TemplateDesignerScreen::makeStepBody(DesignerSidePane pane)
{
    // Both are cleared first, because at most one of them is set below and updatePreview() serves
    // whichever is present. The face of the old preview has been saved in sideFace_ by buildBody()
    // before this point.
    preview_ = nullptr;
    enrollPreview_ = nullptr;
    auto* body = new QWidget();
    body->setProperty("designer-step-body", true);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(QMargins());
    row->setSpacing(0);
    auto* form = new QWidget();
    // The step takes the form's width up to its maximum, centred; the form never scrolls sideways.
    auto* formColumn = new QHBoxLayout(form);
    formColumn->setContentsMargins(kDesignerMetrics.formPadding);
    step_ = makeStep();
    step_->setMaximumWidth(kDesignerMetrics.formMaxWidth);
    step_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretches of 0 beside the step's 1 give it the width until its maximum is reached; what
    // remains is left to the sides.
    formColumn->addStretch(0);
    formColumn->addWidget(step_, 1);
    formColumn->addStretch(0);
    QScrollArea* formScroll = scrolling(form);
    formScroll->setObjectName(QStringLiteral("designer-form-scroll"));
    formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form takes all the width that the fixed side pane leaves.
    row->addWidget(formScroll, 1);
    if (pane != DesignerSidePane::none) {
        auto* side = new QWidget();
        side->setObjectName(QStringLiteral("designer-side-pane"));
        auto* sideColumn = new QVBoxLayout(side);
        sideColumn->setContentsMargins(kDesignerMetrics.panePadding);
        const ScreenTexts texts(this);
        sideColumn->addWidget(new MerovinText(texts::designerPreviewLabel(*texts).toUpper(),
                                              merovinFont(MerovinFontRole::captionStrong),
                                              palette::color(palette::kSecondary), 1));
        const TemplateDraft& draft = controller_.draft();
        if (pane == DesignerSidePane::enroll) {
            auto* enroll = new EnrollFormPreview(publishedEnrollPreset(draft.enrollPresetId), draft.enroll,
                                                 draft.issuerName, QImage(), std::nullopt);
            enroll->setObjectName(QStringLiteral("designer-enroll-preview"));
            enrollPreview_ = enroll;
            sideColumn->addWidget(enroll, 0, Qt::AlignHCenter);
        } else {
            // Starts on the saved face, so moving between steps does not turn the preview back.
            auto* pass = new DesignerPassPreview(draft, art_, true, inputs_.preview, sideFace_);
            preview_ = pass;
            sideColumn->addWidget(pass, 0, Qt::AlignHCenter);
        }
        sideColumn->addStretch(1);
        auto* paneScroll =
            scrolling(side, QStringLiteral("border-left:1px solid %1;").arg(palette::color(palette::kLine).name()));
        paneScroll->setFixedWidth(kDesignerMetrics.paneWidth);
        row->addWidget(paneScroll);
    }
    return body;
}

void TemplateDesignerScreen::updatePreview()
{
    const TemplateDraft& draft = controller_.draft();
    // Updates the existing widgets instead of making new ones. With no side pane both pointers are
    // null and nothing happens.
    if (preview_) {
        preview_->show(draft, art_);
    }
    if (auto* enroll = qobject_cast<EnrollFormPreview*>(enrollPreview_.data())) {
        enroll->setContent(publishedEnrollPreset(draft.enrollPresetId), draft.enroll);
    }
}

QWidget* TemplateDesignerScreen::makePublishView()
{
    const ScreenTexts texts(this);
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("designer-publish-view"));
    auto* outer = new QVBoxLayout(view);
    auto* column = new QVBoxLayout();
    column->setSpacing(kDesignerMetrics.rowGap);
    // This stretch and the one after the box share the free height, which centres the box
    // vertically.
    outer->addStretch(1);
    auto* box = new QWidget();
    box->setMaximumWidth(kDesignerMetrics.publishMaxWidth);
    box->setLayout(column);
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    const auto centred = [](MerovinText* text) {
        text->setAlignment(Qt::AlignHCenter);
        return text;
    };
    // The view is a picture of the status and error text at the time it is made. It has no update
    // of its own; a change of either reaches the screen through rebuild().
    switch (controller_.createStatus()) {
    case DesignerCreateStatus::creating:
        column->addWidget(new MerovinSpinner(kDesignerMetrics.spinner, palette::color(palette::kAccent)), 0,
                          Qt::AlignHCenter);
        column->addWidget(centred(new MerovinText(texts::wizardCreating(*texts), merovinFont(MerovinFontRole::lead),
                                                  palette::color(palette::kLight), 0)));
        break;
    case DesignerCreateStatus::success:
        column->addWidget(centred(new MerovinText(texts::wizardCreated(*texts), merovinFont(MerovinFontRole::heading),
                                                  palette::color(palette::kSuccess), 0)));
        column->addWidget(
            centred(new MerovinText(texts::wizardCreatedSubtitle(*texts), merovinFont(MerovinFontRole::body),
                                    palette::color(palette::kSecondary), 0)));
        break;
    case DesignerCreateStatus::error: {
        auto* message = centred(
            new MerovinText(errorText_, merovinFont(MerovinFontRole::lead), palette::color(palette::kError), 0));
        message->setObjectName(QStringLiteral("designer-publish-error"));
        column->addWidget(message);
        auto* retry = new MerovinButton(texts::retry(*texts), [this] { startCreate(); });
        retry->setObjectName(QStringLiteral("designer-retry"));
        column->addWidget(retry);
        // Going back only resets the publish state. The draft and the current step are untouched,
        // so rebuild() returns to the form that started the creation.
        auto* back = MerovinButton::secondary(texts::back(*texts), [this] {
            controller_.setCreateStatus(DesignerCreateStatus::idle);
            rebuild();
        });
        back->setObjectName(QStringLiteral("designer-publish-back"));
        column->addWidget(back);
        break;
    }
    case DesignerCreateStatus::idle:
        break;
    }
    return view;
}

void TemplateDesignerScreen::startCreate()
{
    // Shared by the last Continue, the review step's own request and Retry, so all three run the
    // same coroutine.
    scope_.start([this] { return create(); });
}

QCoro::Task<> TemplateDesignerScreen::create()
{
    // Lives in the coroutine until it ends, so the pointer handed to the publisher stays valid
    // while the publishing is awaited.
    const ScreenTexts texts(this);
    if (!inputs_.publisher) {
        co_return;
    }
    QCoro::Task<std::optional<PublishOutcome>> run =
        inputs_.publisher->publish(controller_.draft(), texts.operator->(), [this] {
            // Runs when the publisher calls it, not here. Clearing the old error before the
            // rebuild takes the message of an earlier attempt off the screen.
            errorText_.clear();
            controller_.setCreateStatus(DesignerCreateStatus::creating);
            rebuild();
        });
    const std::optional<PublishOutcome> outcome = co_await std::move(run);
    // Without an outcome the status, the error text and the stored id stay as they are.
    if (!outcome) {
        co_return;
    }
    // Stored before success is checked, so an id that comes with a failed outcome is kept too and
    // is handed to the owner when the screen closes.
    controller_.setCreatedId(outcome->createdId);
    if (!outcome->succeeded) {
        errorText_ = outcome->errorText;
        controller_.setCreateStatus(DesignerCreateStatus::error);
        rebuild();
        co_return;
    }
    controller_.setCreateStatus(DesignerCreateStatus::success);
    rebuild();
    // The success view stays for 900 ms and the screen then closes by itself. Closing it by hand
    // earlier cancels this timer in close().
    closeTimer_ = Clock::instance().singleShot(kCloseAfterSuccessMs, [this] { close(controller_.createdId()); });
}

void TemplateDesignerScreen::requestClose()
{
    // The controller decides what a request to leave means at this moment: it can be ignored,
    // carried out at once or put to the user first.
    switch (controller_.leaveDecision()) {
    case DesignerLeave::ignore:
        return;
    case DesignerLeave::close:
        close(controller_.createdId());
        return;
    case DesignerLeave::confirm:
        scope_.start([this] { return confirmAndClose(); });
        return;
    }
}

QCoro::Task<> TemplateDesignerScreen::confirmAndClose()
{
    MerovinSheetOptions options;
    options.maxWidth = kDesignerMetrics.confirmMaxWidth;
    // The builder captures nothing, so it does not depend on this screen's state. Both buttons
    // close the sheet with a bool, false to keep editing and true to discard, which becomes the
    // awaited answer.
    MerovinSheetBuilder build = [] {
        auto* sheet = new QWidget();
        sheet->setObjectName(QStringLiteral("designer-discard-sheet"));
        const ScreenTexts texts(sheet);
        auto* column = new QVBoxLayout(sheet);
        column->setSpacing(kDesignerMetrics.rowGap);
        column->addWidget(new MerovinText(texts::designerDiscardTitle(*texts), merovinFont(MerovinFontRole::title),
                                          palette::color(palette::kWhite), 0));
        column->addWidget(new MerovinText(texts::designerDiscardBody(*texts), merovinFont(MerovinFontRole::body),
                                          palette::color(palette::kSecondary), 0));
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        auto* keep = MerovinButton::secondary(texts::designerKeepEditing(*texts),
                                              [sheet] { closeMerovinSheetWith(sheet, false); });
        keep->setObjectName(QStringLiteral("designer-keep-editing"));
        buttons->addWidget(keep);
        auto* discard =
            new MerovinButton(texts::designerDiscard(*texts), [sheet] { closeMerovinSheetWith(sheet, true); });
        discard->setObjectName(QStringLiteral("designer-discard"));
        buttons->addWidget(discard);
        column->addLayout(buttons);
        return new MerovinSheetChrome(sheet);
    };
    QCoro::Task<std::optional<bool>> asked = showMerovinSheet<bool>(this, build, options);
    const std::optional<bool> discard = co_await std::move(asked);
    // A sheet that ends without an answer counts as false, so only an explicit press on discard
    // closes the screen.
    if (discard.value_or(false)) {
        close(controller_.createdId());
    }
}

void TemplateDesignerScreen::close(std::optional<QString> id)
{
    if (closed_) {
        return;
    }
    // Set before the owner is told, so a call that comes back here from onClosed, or a second
    // request, returns at once. The screen does not delete itself; it only passes on the id, which
    // is empty if none was stored.
    closed_ = true;
    closeTimer_.cancel();
    if (inputs_.onClosed) {
        inputs_.onClosed(std::move(id));
    }
}

} // namespace merovin
