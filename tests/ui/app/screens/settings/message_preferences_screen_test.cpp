/*
 * Runs the message preferences screen against the sandbox's seeded accounts, as the owner, an
 * employee and a team member. Each test signs in, shows the screen and waits until it has loaded
 * before it looks at the channels. The owner's drag changes the screen's own list first; only a
 * save carries it into the stored document and the signed-in data. The other two roles get a
 * read-only list or a message in place of the list.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_text.h"
#include "app/models/messaging_prefs.h"
#include "app/screens/settings/message_preferences_screen.h"
#include "app/services/auth/acting_account.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/account_sandbox.h"
#include "tests/support/row_drag.h"

namespace merovin {
namespace {

using test::runTask;

// Gives the order only; whether a channel is switched on isn't part of it.
QStringList channelNames(const MessagePreferencesScreen& screen)
{
    QStringList names;
    for (const MessageChannel& channel : screen.channels()) {
        names.append(messageChannelTypeName(channel.type));
    }
    return names;
}

// Takes in hidden texts too, so a match proves that the text exists and not that it can be seen.
QStringList textsIn(const QWidget* widget)
{
    QStringList texts;
    for (const MerovinText* text : widget->findChildren<MerovinText*>()) {
        texts.append(text->text());
    }
    return texts;
}

class MessagePreferencesScreenTest : public test::AccountSandbox {
protected:
    MessagePreferencesScreen* show(UserDataProvider& provider)
    {
        MessagePreferencesScreenServices services;
        services.user = &provider;
        services.rates = []() -> QCoro::Task<std::optional<MessagingRates>> {
            // The rate is in cents: 6.0 appears on the SMS row as €0.06.
            co_return MessagingRates{{QStringLiteral("SMS"), 6.0}};
        };
        window_ = std::make_unique<QWidget>();
        window_->resize(1100, 900);
        auto* scope = new MerovinDesktopScope(nullptr, window_.get());
        auto* screen = new MessagePreferencesScreen(std::move(services));
        scope->setChild(screen);
        scope->setGeometry(window_->rect());
        window_->show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the screen.
        EXPECT_TRUE(waitFor([&] { return !screen->loading(); }));
        test::drainEvents();
        return screen;
    }
    QWidget* named(const QString& name) const { return window_->findChild<QWidget*>(name); }
    void TearDown() override
    {
        // The screen goes before the base class takes down what it had set up.
        window_.reset();
        test::AccountSandbox::TearDown();
    }

    std::unique_ptr<QWidget> window_;
};

TEST_F(MessagePreferencesScreenTest, TheOwnerDragsSmsFirstAndSavesAndTheStoredListAndTheSignedInDataFollow)
{
    UserDataProvider provider(clients_);
    signIn(provider, "owner@seed.merovin.test", "owner-pass-1");
    MessagePreferencesScreen* screen = show(provider);
    ASSERT_TRUE(screen->mayEdit());
    EXPECT_EQ(channelNames(*screen), (QStringList{"viber", "sms", "whatsapp"})) << "nothing stored: the defaults";
    EXPECT_TRUE(screen->cascade());
    ASSERT_NE(named("sms"), nullptr);
    EXPECT_TRUE(textsIn(named("sms")).contains(QStringLiteral("€0.06 per 160 characters")));
    EXPECT_EQ(named("messaging-read-only"), nullptr);

    QWidget* handle = named("sms")->findChild<QWidget*>(QStringLiteral("merovin-drag-handle"));
    ASSERT_NE(handle, nullptr);
    // SMS dropped on Viber lands before it, so viber, sms, whatsapp becomes sms, viber, whatsapp.
    test::dragRowOnto(handle, named("viber"));
    EXPECT_EQ(channelNames(*screen), (QStringList{"sms", "viber", "whatsapp"}));
    EXPECT_EQ(MessagingPrefs::fromDoc(provider.accountData()).channels.front().type, MessageChannelType::viber)
        << "the signed-in data changes only after the write";

    auto* save = window_->findChild<MerovinButton*>(QStringLiteral("messaging-save"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isVisible());
    // A click goes to the middle of the button, so the layout has to give it a size first.
    ASSERT_TRUE(waitFor([&] { return !save->rect().isEmpty(); }));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !screen->saving(); }));

    // Read from the server and not from the local cache, which could show the new order before the
    // write had arrived.
    const firestore::DocumentSnapshot stored =
        runTask(clients_->firestore().doc("users/seed-owner").get(firestore::Source::server));
    const MessagingPrefs read = MessagingPrefs::stored(stored.data());
    // Stops the test here if the list is shorter, before the index reads below go past its end.
    ASSERT_EQ(read.channels.size(), 3U);
    EXPECT_EQ(read.channels[0].type, MessageChannelType::sms);
    EXPECT_EQ(read.channels[1].type, MessageChannelType::viber);
    EXPECT_TRUE(read.cascade);
    // This is the second place to check: the provider's own copy must follow the stored document
    // without a new sign-in.
    const std::vector<MessageChannel> row = MessagingPrefs::fromDoc(provider.accountData()).enabledInOrder();
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.front().type, MessageChannelType::sms) << "the settings row shows the new order at once";
}

TEST_F(MessagePreferencesScreenTest, AnEmployeeReadsTheChannelsWithoutSaveHandlesOrWorkingSwitches)
{
    // The login code is read from the sandbox's outbox, which an external sandbox doesn't offer.
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "reads the sandbox's outbox";
    }
    UserDataProvider provider(clients_);
    const QString email = QStringLiteral("staff@seed.merovin.test");
    // The link has to be sent first, since mailedCode() looks for the code in that mail.
    runTask(AuthService::sendDesktopLoginLink(clients_, email, std::nullopt, std::nullopt));
    runTask(AuthService::signInWithEmailCode(clients_, mailedCode(email), email));
    // The role is known only once the provider has settled, and the screen shown next depends on
    // it.
    ASSERT_TRUE(waitFor([&] { return provider.isSettled() && provider.isEmployee(); }));
    MessagePreferencesScreen* screen = show(provider);
    EXPECT_FALSE(screen->mayEdit());
    ASSERT_NE(named("messaging-read-only"), nullptr);
    EXPECT_TRUE(textsIn(window_.get()).contains(texts_->messagingReadOnly()));
    auto* save = window_->findChild<MerovinButton*>(QStringLiteral("messaging-save"));
    // A button that was never built and one that is hidden are both accepted.
    EXPECT_TRUE(save == nullptr || !save->isVisible());
    const QStringList before = channelNames(*screen);
    QWidget* handle = named(before.last())->findChild<QWidget*>(QStringLiteral("merovin-drag-handle"));
    ASSERT_NE(handle, nullptr);
    // The handle is drawn but carries no index, so the drag tried next must change nothing.
    EXPECT_FALSE(handle->property("merovinRowDragIndex").isValid());
    test::dragRowOnto(handle, named(before.first()));
    const bool wasOn = screen->channels().front().enabled;
    // Calls the setter directly with the opposite of the current value, so that a change that got
    // through would show.
    screen->setChannelEnabled(0, !wasOn);
    test::drainEvents();
    EXPECT_EQ(channelNames(*screen), before);
    EXPECT_EQ(screen->channels().front().enabled, wasOn);
}

TEST_F(MessagePreferencesScreenTest, ATeamMemberWhoseRoleCannotReadTheAccountIsToldSoInsteadOfDefaults)
{
    // Stored before the sign-in, so that the member comes in acting for seed-owner and not for an
    // account of their own.
    runTask(preferences_->setString(ActingAccount::key(QStringLiteral("seed-member")), QStringLiteral("seed-owner")));
    UserDataProvider provider(clients_);
    signIn(provider, "member@seed.merovin.test", "member-pass-1");
    ASSERT_TRUE(waitFor([&] { return provider.isSettled() && provider.isCollaborator(); }));
    MessagePreferencesScreen* screen = show(provider);
    EXPECT_TRUE(screen->unreadable());
    // Lacking the right to read is a state of its own, kept apart from a load that failed.
    EXPECT_FALSE(screen->loadFailed());
    ASSERT_NE(named("messaging-unreadable"), nullptr);
    EXPECT_TRUE(textsIn(window_.get()).contains(texts_->messagingUnreadable()));
    EXPECT_EQ(named("viber"), nullptr) << "no channel list made up of the defaults";
    // The cascade switch is left out too, as its value would be just as made up as the channel
    // list.
    EXPECT_EQ(named("messaging-cascade"), nullptr);
    EXPECT_FALSE(provider.hasAccountDocument()) << "the settings row says the same";
}

} // namespace
} // namespace merovin
