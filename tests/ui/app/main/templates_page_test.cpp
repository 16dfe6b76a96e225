#include "demo_root_fixture.h"

#include "app/design/widgets/merovin_select_card.h"
#include "app/screens/templates/template_screen.h"
#include "app/screens/templates/templates_screen.h"

namespace merovin::test {
namespace {

// The template list of the program over the demo business, built by the real page builders.
class TemplatesPage : public DemoRootFixture {
protected:
    void SetUp() override
    {
        DemoRootFixture::SetUp();
        chooseDemoMembershipTemplate();
        start();
        signInAsOwner();
        ASSERT_TRUE(waitForLocation("/members"));
        context_->router->go(QStringLiteral("/templates"));
        ASSERT_TRUE(waitFor([&] { return top_->findChild<TemplatesScreen*>() != nullptr; }));
    }
};

// The seeded icons are storage paths: the cards show them once their download address is looked up.
TEST_F(TemplatesPage, CardsShowTheIconsStoredAsStoragePathsAndEditOpensTheHub)
{
    // The card may be rebuilt while its data arrives: look it up afresh on every check.
    const auto tile = [&]() -> MerovinImageTile* {
        auto* card = top_->findChild<QWidget*>(QStringLiteral("template-card-demo-membership"));
        return card != nullptr ? card->findChild<MerovinImageTile*>() : nullptr;
    };
    EXPECT_TRUE(waitFor([&] { return tile() != nullptr && !tile()->showsIcon(); }));

    QWidget* edit = top_->findChild<QWidget*>(QStringLiteral("template-edit-demo-membership"));
    ASSERT_TRUE(waitFor([&] { return edit->isVisible() && !edit->rect().isEmpty(); }));
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(waitForLocation("/templates/demo-membership"));
    ASSERT_TRUE(waitFor([&] { return top_->findChild<TemplateScreen*>() != nullptr; }));
    EXPECT_NE(top_->findChild<QWidget*>(QStringLiteral("template-hub-settings")), nullptr);
}

} // namespace
} // namespace merovin::test
