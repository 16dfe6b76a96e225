/*
 * Runs the whole designer screen through its six steps with simulated clicks and typing, then
 * checks the controller's draft, the widgets and the requests sent. The fixture points the backend
 * address at a loopback server that records requests, while publishing side effects land in plain
 * fields through the sinks. Widgets are looked up by object name, so those names are the contract
 * between the screen and these tests. Time inside the app comes from a fake clock, but the HTTP
 * traffic is real, so the publishing test also waits in real time. Events are drained around
 * simulated input because the screen may update its widgets after returning to the event loop.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/template_publisher.h"
#include "app/screens/template_designer/controls/designer_visual_card.h"
#include "app/screens/template_designer/designer_step_chip.h"
#include "app/screens/template_designer/template_designer_screen.h"
#include "app/services/templates/template_publish_flow.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/http/loopback_server.h"
#include "tests/support/event_pump.h"
#include "tests/support/tab_focus.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The designer at 1280 wide against a loopback template API; the account writes are recorded.
class TemplateDesignerScreenTest : public ::testing::Test {
protected:
    // Order matters: the server listens before its base address is read, and the endpoints are
    // replaced before the publisher and the screen are built.
    void SetUp() override
    {
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_.baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
        DesignerScreenInputs inputs;
        PublishSinks sinks;
        auto access = [this] { return PublishAccess{AuthedHttp::owner("key-1", http_), true, "acct-1"}; };
        sinks.addLocation = [this](LocationInput input, QString) -> QCoro::Task<> {
            locations_.append(input.name);
            co_return;
        };
        sinks.setDefaultTemplate = [this](TemplateRecord) -> QCoro::Task<> {
            ++defaults_;
            co_return;
        };
        sinks.selectTemplate = [this](QString id, TemplateRecord) { selected_ = id; };
        inputs.publisher = std::make_shared<TemplatePublisher>(access, sinks, QStringLiteral("Designer"));
        // The surrounding spaces are deliberate input: the first test expects the draft's issuer
        // name to be "Café Nord" without them.
        inputs.companyName = QStringLiteral(" Café Nord ");
        // Keeps three outcomes apart: closedWith_ is unset while the designer is open, "none" when
        // it closed without a template, and the template's id when it closed after creating one.
        inputs.onClosed = [this](std::optional<QString> id) { closedWith_ = id.value_or(QStringLiteral("none")); };
        screen_ = std::make_unique<TemplateDesignerScreen>(inputs);
        screen_->resize(1280, 820);
        screen_->show();
        test::drainEvents();
    }
    // The screen goes first, while the test endpoints are still in force. The reset then keeps the
    // loopback address from leaking into the next test.
    void TearDown() override
    {
        screen_.reset();
        AuthEndpoints::resetForTesting();
    }

    QWidget* find(const QString& key) const { return screen_->findChild<QWidget*>(key); }
    // Drains first so that widgets left over from the previous action are settled before the
    // lookup. The empty-rect check rejects a widget that has no area, whose centre would mean
    // nothing. A failed ASSERT returns from this helper only, so the test goes on to its next
    // line.
    void click(const QString& key)
    {
        test::drainEvents();
        QWidget* widget = find(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        ASSERT_FALSE(widget->rect().isEmpty()) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        test::drainEvents();
    }
    // Types at the cursor and does not clear the field, so repeated calls build on the text
    // already there. Return is sent only on request, because the links step uses it to add the
    // typed link while other fields just need the text.
    void type(const QString& key, const QString& text, bool enter = false)
    {
        test::drainEvents();
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        ASSERT_NE(field, nullptr) << key.toStdString();
        auto* editor = qobject_cast<QLineEdit*>(field->editorWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        if (enter) {
            QTest::keyClick(editor, Qt::Key_Return);
        }
        test::drainEvents();
    }

    // The value line of a review row.
    QString rowValue(const QString& key) const
    {
        // Expects exactly two text widgets in the row and takes the second as the value. A missing
        // row or a different layout gives an empty string, which then fails the caller's
        // comparison.
        QWidget* row = find(key);
        const QList<MerovinText*> lines = row != nullptr ? row->findChildren<MerovinText*>() : QList<MerovinText*>();
        return lines.size() == 2 ? lines[1]->text() : QString();
    }

    // Declaration order is part of the design: members are destroyed in reverse, so the clock, its
    // override and the request list outlive the server and the screen that use them.
    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    QList<HttpRequest> requests_;
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
    // Every POST is answered as a creation with the id "tpl-9", anything else with an empty
    // object. The request is recorded before the answer goes out, so requests_ keeps the order of
    // arrival.
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        requests_.append(request);
        HttpResponse answer = request.method == "POST" ? HttpResponse::json(201, Json{{"id", "tpl-9"}})
                                                       : HttpResponse::json(200, Json::object());
        co_return answer;
    }};
    QStringList locations_;
    int defaults_ = 0;
    QString selected_;
    std::optional<QString> closedWith_;
    std::unique_ptr<TemplateDesignerScreen> screen_;
};

TEST_F(TemplateDesignerScreenTest, AHandMadeTemplateIsCreatedThroughAllSixStepsAndTheDesignerClosesWithItsId)
{
    // The company name becomes the issuer name without any input on the setup step.
    EXPECT_EQ(screen_->controller().draft().issuerName, QStringLiteral("Café Nord"));
    EXPECT_NE(find("designer-side-pane"), nullptr);
    click("designer-subtype-both");
    EXPECT_EQ(screen_->controller().draft().subtype, LoyaltySubtype::both);
    click("designer-next");

    // The AI-or-manual choice leaves no way forward until manual design is chosen.
    EXPECT_TRUE(find("designer-next") == nullptr || find("designer-next")->isHidden());
    click("design-manually-button");
    click("color-swatch-#1e7e3b");
    EXPECT_EQ(screen_->controller().draft().backgroundColor, QStringLiteral("#1e7e3b"));
    click("stamp-count-plus");
    EXPECT_EQ(screen_->controller().draft().stampCount, 6);
    click("designer-next");

    type("link-input", "cafe-nord.example", true);
    type("link-input", "+33 1 42 60 00 00", true);
    ASSERT_EQ(screen_->controller().draft().links.size(), 2u);
    EXPECT_NE(find("link-row-1"), nullptr);
    click("designer-next");

    // On the sign-up step the enroll preview takes the place of the pass preview, so the latter
    // must be gone from the widget tree and not just hidden.
    EXPECT_NE(find("designer-enroll-preview"), nullptr);
    EXPECT_EQ(find("designer-pass-preview"), nullptr);
    click("enroll-preset-dark");
    click("designer-next");

    type("location-name-field", "Rivoli");
    click("designer-next");
    // Review says what publishing does with a typed location that has no coordinates: it is saved.
    EXPECT_EQ(rowValue("review-row-5"), QStringLiteral("Rivoli · notifications off"));

    // The button exists on the review step but stays disabled until the template has a name, and
    // typing one enables it without leaving the step.
    ASSERT_NE(find("designer-next"), nullptr);
    EXPECT_FALSE(find("designer-next")->isEnabled());
    type("review-name-field", "Gold");
    EXPECT_TRUE(find("designer-next")->isEnabled());
    click("designer-next");
    // Publishing goes over a real loopback connection, which the fake clock cannot hurry. The loop
    // allows up to 50 waits of 5 ms, about 250 ms plus draining, and stops as soon as the default
    // template has been set.
    for (int i = 0; i < 50 && defaults_ == 0; ++i) {
        test::drainEvents();
        QTest::qWait(5);
    }
    ASSERT_EQ(defaults_, 1);
    EXPECT_EQ(screen_->controller().createStatus(), DesignerCreateStatus::success);
    EXPECT_EQ(selected_, QStringLiteral("tpl-9"));
    // The typed location has no coordinates but is confirmed by default: it is saved once.
    EXPECT_EQ(locations_, QStringList{"Rivoli"});
    // Publishing takes two requests: the first carries the name, the second the design, links and
    // sign-up form. The location is absent from the second because it goes through the addLocation
    // sink instead.
    ASSERT_EQ(requests_.size(), 2);
    EXPECT_TRUE(requests_[0].body.contains(R"("name":"Gold")"));
    EXPECT_TRUE(requests_[1].body.contains(R"("backgroundColor":"#1e7e3b")"));
    EXPECT_TRUE(requests_[1].body.contains("cafe-nord.example"));
    EXPECT_TRUE(requests_[1].body.contains(R"("enrollForm":)"));
    EXPECT_FALSE(requests_[1].body.contains(R"("locations":)"));

    // Pins the closing delay to exactly 900 ms: still open at 899, closed one millisecond later.
    // The callback has to run within advance itself, as no events are drained in between.
    clock_.advance(899);
    EXPECT_FALSE(closedWith_);
    clock_.advance(1);
    EXPECT_EQ(closedWith_, QStringLiteral("tpl-9"));
}

TEST_F(TemplateDesignerScreenTest, ChipsBeyondTheFurthestStepStayInertAndANarrowBodyDropsThePane)
{
    // Nothing beyond setup has been reached yet, so this press must leave the step alone.
    click("designer-chip-3");
    EXPECT_EQ(screen_->controller().step(), DesignerStep::setup);
    click("designer-next");
    // Going back does not lower the furthest step reached: once design has been opened, chip 0
    // leads back to setup and chip 1 forward to design again.
    click("designer-chip-0");
    EXPECT_EQ(screen_->controller().step(), DesignerStep::setup);
    click("designer-chip-1");
    EXPECT_EQ(screen_->controller().step(), DesignerStep::design);
    // The badges: a check behind, the number on the accent for the current step, a ring ahead.
    const auto state = [this](const char* key) {
        // A missing chip is reported by the EXPECT, and the lambda then returns a fallback state
        // so that the remaining checks can still run.
        auto* chip = dynamic_cast<DesignerStepChip*>(find(key));
        EXPECT_NE(chip, nullptr) << key;
        return chip != nullptr ? chip->state() : DesignerStepChip::State::ahead;
    };
    EXPECT_EQ(state("designer-chip-0"), DesignerStepChip::State::done);
    EXPECT_EQ(state("designer-chip-1"), DesignerStepChip::State::current);
    EXPECT_EQ(state("designer-chip-2"), DesignerStepChip::State::ahead);

    screen_->resize(999, 820);
    test::drainEvents();
    EXPECT_EQ(find("designer-side-pane"), nullptr);
    // Moving between steps does not count as an edit, so closing needs no confirmation and reports
    // no id.
    screen_->requestClose();
    EXPECT_EQ(closedWith_, QStringLiteral("none"));
}

TEST_F(TemplateDesignerScreenTest, AfterAnEditClosingAsksFirstInsteadOfClosing)
{
    click("designer-access-unlock");
    EXPECT_NE(find("designer-unlock-note"), nullptr);
    screen_->requestClose();
    test::drainEvents();
    // The unlock click changed the draft, so the close request must not reach onClosed yet, and
    // the edit must still be in the draft.
    EXPECT_FALSE(closedWith_);
    EXPECT_TRUE(screen_->controller().draft().requireAuthentication);
}

TEST_F(TemplateDesignerScreenTest, EditingRewardTiersKeepsTheFormWhereItIsAndTheTextTyped)
{
    click("designer-next");
    click("design-manually-button");
    QScrollArea* form = nullptr;
    // Climbs from the tiers to the nearest enclosing scroll area, so the test does not depend on
    // how deeply the form nests them. It ends with null if there is none, which the ASSERT below
    // catches.
    for (QWidget* up = find("reward-tiers"); up != nullptr && form == nullptr; up = up->parentWidget()) {
        form = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(form, nullptr);
    // A window low enough that the form scrolls.
    screen_->resize(1280, 600);
    test::drainEvents();
    QScrollBar* bar = form->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << form->widget()->height() << " in " << form->viewport()->height();
    bar->setValue(bar->maximum());
    // Adding a tier can make the form taller and raise the maximum, so the position may grow but
    // must not fall below this value.
    const int scrolled = bar->value();
    click("reward-tier-add");
    EXPECT_GE(bar->value(), scrolled);
    // Kept as a pointer to compare identity later: finding a field of the same name is not enough,
    // since a rebuilt one would be a different object.
    QWidget* reward = find("reward-tier-reward-1");
    ASSERT_NE(reward, nullptr);
    const int before = bar->value();
    // The leading space must survive into the draft, which shows that text is not trimmed while it
    // is being typed.
    type("reward-tier-reward-1", " Free espresso");
    type("reward-tier-badge-1", "1");
    test::drainEvents();
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(find("reward-tier-reward-1"), reward);
    // A change elsewhere on the design step must not rebuild the tier rows either.
    click("color-swatch-#1e7e3b");
    EXPECT_EQ(find("reward-tier-reward-1"), reward);
    // The field names end in 1, yet the tier they edit is the first entry of the draft's list.
    const std::vector<RewardTier>& tiers = screen_->controller().draft().rewardTiers;
    ASSERT_FALSE(tiers.empty());
    EXPECT_EQ(tiers.front().rewardDescription, QStringLiteral(" Free espresso"));
    EXPECT_EQ(tiers.front().badgeText, QStringLiteral("1"));
}

TEST_F(TemplateDesignerScreenTest, TheLinksStepShowsTheKindItDetectsBeforeAndAfterAdding)
{
    click("designer-next");
    click("design-manually-button");
    click("designer-next");
    const auto iconOf = [this](const char* key) {
        auto* view = qobject_cast<MerovinIconView*>(find(key));
        EXPECT_NE(view, nullptr) << key;
        return view != nullptr ? view->icon().name : QString();
    };
    // An empty input shows the neutral "info" icon, the starting point for the detection checks
    // below.
    EXPECT_EQ(iconOf("link-input-kind"), QStringLiteral("info"));
    type("link-input", "+33 1 42 60 00 00");
    EXPECT_EQ(iconOf("link-input-kind"), QStringLiteral("phone"));
    // Adds nothing to the text and only presses Return, so the phone number typed above becomes
    // link 0.
    type("link-input", "", true);
    type("link-input", "cafe-nord.example", true);
    EXPECT_EQ(iconOf("link-icon-0"), QStringLiteral("phone"));
    EXPECT_EQ(iconOf("link-icon-1"), QStringLiteral("public"));
    // Adding a link empties the input, so its icon falls back to the neutral one. Text left behind
    // would have been joined to the second address.
    EXPECT_EQ(iconOf("link-input-kind"), QStringLiteral("info"));
}

TEST_F(TemplateDesignerScreenTest, TheSetupStepMarksItsPictureCardsInPlaceAndExplainsTheFixedChoices)
{
    const auto card = [this](const char* key) { return dynamic_cast<DesignerVisualCard*>(find(key)); };
    ASSERT_NE(card("designer-subtype-stamps"), nullptr);
    // The pointer is compared after the click to show that the card is marked in place and not
    // replaced.
    DesignerVisualCard* both = card("designer-subtype-both");
    EXPECT_TRUE(card("designer-subtype-stamps")->selected());
    click("designer-subtype-both");
    EXPECT_EQ(card("designer-subtype-both"), both);
    EXPECT_TRUE(both->selected());
    EXPECT_FALSE(card("designer-subtype-stamps")->selected());
    EXPECT_GE(screen_->findChildren<WizardInfoButton*>().size(), 2);
    // The note exists from the start but is hidden, so visibility is what tells whether the choice
    // has been explained.
    EXPECT_FALSE(find("designer-unlock-note")->isVisible());
    click("designer-access-unlock");
    EXPECT_TRUE(find("designer-unlock-note")->isVisible());
}

TEST_F(TemplateDesignerScreenTest, TypingOnTheSignUpStepKeepsTheFormWhereItIs)
{
    click("designer-next");
    click("design-manually-button");
    click("designer-next");
    click("designer-next");
    // The lower window makes the form overflow, without which there would be no scroll position to
    // keep.
    screen_->resize(1280, 600);
    test::drainEvents();
    QScrollArea* form = nullptr;
    for (QWidget* up = find("enroll-privacy-field"); up != nullptr && form == nullptr; up = up->parentWidget()) {
        form = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(form, nullptr);
    QScrollBar* bar = form->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Halfway down, a jump in either direction would show. At an end of the range, a jump towards
    // that end would go unnoticed.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    type("enroll-privacy-field", "cafe-nord.example");
    click("enroll-field-bday");
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(screen_->controller().draft().enroll.privacyUrl, QStringLiteral("cafe-nord.example"));
    EXPECT_TRUE(screen_->controller().draft().enroll.includes(EnrollFieldType::bday));
}

TEST_F(TemplateDesignerScreenTest, AnInvalidSignUpLinkKeepsTheDesignerOnSignUpWithTheLinkInView)
{
    click("designer-next");
    click("design-manually-button");
    click("designer-next");
    click("designer-next");
    screen_->resize(1280, 600);
    test::drainEvents();
    type("enroll-privacy-field", "not a link");
    auto* privacy = qobject_cast<MerovinTextField*>(find("enroll-privacy-field"));
    ASSERT_NE(privacy, nullptr);
    // Focus and scroll position are moved away from the link first, so finding both back on it
    // proves that the refused step put them there.
    find("enroll-title-field")->setFocus();
    auto* form = qobject_cast<QScrollArea*>(find("designer-form-scroll"));
    ASSERT_NE(form, nullptr);
    form->verticalScrollBar()->setValue(0);

    click("designer-next");
    EXPECT_EQ(screen_->controller().step(), DesignerStep::signUp);
    EXPECT_EQ(privacy->errorText(), QStringLiteral("That does not look like a website address."));
    EXPECT_EQ(QApplication::focusWidget(), privacy->editorWidget());
    // Maps the field's top left corner into the viewport, where 0 is the visible top edge. Both
    // ends are checked: for a field 40 high in a viewport of 400, y must lie between 0 and 360.
    const QPoint inView = privacy->mapTo(form->viewport(), QPoint());
    EXPECT_GE(inView.y(), 0);
    EXPECT_LE(inView.y() + privacy->height(), form->viewport()->height());

    // Mended, it goes on; broken again after coming back, a chip further on lands on sign-up too.
    qobject_cast<QLineEdit*>(privacy->editorWidget())->clear();
    // The old text was cleared just above because type() appends. The next two presses then go
    // from sign-up through the location step to review.
    type("enroll-privacy-field", "cafe-nord.example/privacy");
    click("designer-next");
    click("designer-next");
    ASSERT_EQ(screen_->controller().step(), DesignerStep::review);
    click("designer-chip-3");
    // Appended to the stored address, this gives "cafe-nord.example/privacy x", whose space makes
    // it invalid again. Review was already reached, so only the broken link can hold back chip 5,
    // and the draft still keeps the text as typed.
    type("enroll-privacy-field", " x");
    click("designer-chip-5");
    EXPECT_EQ(screen_->controller().step(), DesignerStep::signUp);
    EXPECT_EQ(screen_->controller().draft().enroll.privacyUrl, QStringLiteral("cafe-nord.example/privacy x"));
}

TEST_F(TemplateDesignerScreenTest, ContinuePressedFromTheKeyboardKeepsTheFocusForTheNextStep)
{
    screen_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    click("designer-next");
    click("design-manually-button");
    QWidget* next = find("designer-next");
    ASSERT_NE(next, nullptr);
    next->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), next);

    // The same pointer is pressed on both steps, so the button must live on through each change of
    // step. Starting from design, the first press leads to links and the second to sign-up.
    for (const DesignerStep step : {DesignerStep::links, DesignerStep::signUp}) {
        QTest::keyClick(next, Qt::Key_Space);
        test::drainEvents();
        EXPECT_EQ(screen_->controller().step(), step);
        ASSERT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(TemplateDesignerScreenTest, PressingAStepChipFromTheKeyboardKeepsTheFocusOnIt)
{
    screen_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    click("designer-next");
    click("design-manually-button");
    click("designer-next");
    ASSERT_EQ(screen_->controller().step(), DesignerStep::links);

    // Chip 0 lies behind the current step, so it can be reached with Tab and pressed. Its state
    // then turns from done to current while it holds the focus.
    ASSERT_TRUE(test::tabTo(screen_.get(), QStringLiteral("designer-chip-0")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    test::drainEvents();
    EXPECT_EQ(screen_->controller().step(), DesignerStep::setup);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("designer-chip-0"));
    EXPECT_EQ(static_cast<DesignerStepChip*>(find("designer-chip-0"))->state(), DesignerStepChip::State::current);
}

} // namespace
} // namespace merovin
