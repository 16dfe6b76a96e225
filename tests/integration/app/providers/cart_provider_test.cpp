#include "app/config/auth_endpoints.h"
#include "app/providers/account_source.h"
#include "app/providers/cart_provider.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

// The seeded accounts on the sandbox; each test works on its own user's cart.
class CartProviderTest : public test::SandboxSuite {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tests/support/account_seed.json")); }

    static std::unique_ptr<firestore::Firestore> store(auth::FirebaseAuth& user, const QString& cacheFolder = {})
    {
        firestore::FirestoreSettings settings = documentSettings();
        settings.cacheFolder = cacheFolder;
        return documentsOf(user, settings);
    }

    template <typename Done>
    static bool waitFor(Done done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            test::drainEvents(1);
        }
        return done();
    }

    static SettableAccountSource* session(const QString& uid, QObject* parent)
    {
        auto* account = new SettableAccountSource(parent);
        account->setState(AccountState{uid, std::nullopt, uid, false, {}});
        return account;
    }
};

// Hands the provider a server snapshot as its listener would.
class HandedCart : public CartProvider {
public:
    using CartProvider::CartProvider;

    void takeServerSnapshot(const firestore::QuerySnapshot& snapshot) { takeSnapshot(snapshot); }
};

TEST_F(CartProviderTest, ANewUsersCartIsCreatedOnceWithEveryKey)
{
    const auto owner = signedInClient("owner@seed.merovin.test", "owner-pass-1");
    const auto db = store(*owner);
    QObject scope;
    CartProvider first(db.get());
    first.initialize(session(QStringLiteral("seed-owner"), &scope));
    ASSERT_TRUE(waitFor([&] { return first.cart().has_value(); }));
    EXPECT_EQ(first.cart()->status, CartStatus::active) << "held at once";
    auto stored = db->collection("carts").doc("seed-owner_active");
    firestore::DocumentSnapshot created;
    ASSERT_TRUE(waitFor([&] {
        created = runTask(stored.get(firestore::Source::server));
        // Stored, not only the pending local write.
        return created.exists() && created.updateTime().has_value() && !first.isLoading();
    }));
    const Map data = created.data();
    EXPECT_EQ(data.find("userId")->asString(), "seed-owner");
    EXPECT_EQ(data.find("status")->asString(), "active");
    EXPECT_TRUE(data.find("items")->isArray() && data.find("items")->asArray().empty());
    EXPECT_TRUE(data.find("createdAt")->isTimestamp());
    EXPECT_TRUE(data.find("updatedAt")->isTimestamp());
    EXPECT_TRUE(data.find("invoiceId")->isNull());

    // A later start finds it and writes nothing.
    CartProvider second(db.get());
    second.initialize(session(QStringLiteral("seed-owner"), &scope));
    ASSERT_TRUE(waitFor([&] { return second.cart().has_value() && !second.isLoading(); }));
    test::drainEvents(20);
    EXPECT_EQ(runTask(stored.get(firestore::Source::server)).updateTime(), created.updateTime());
}

TEST_F(CartProviderTest, ACachedMissingCartDoesNotReplaceTheStoredOne)
{
    const auto member = signedInClient("member@seed.merovin.test", "member-pass-1");
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    {
        // The cache learns that the member has no cart.
        const auto warm = store(*member, cache.path());
        EXPECT_TRUE(runTask(warm->collection("carts").where("userId", "==", "seed-member").get()).docs.empty());
    }
    Cart stored = Cart::emptyFor(QStringLiteral("seed-member"), 1'760'000'000'000);
    CartItem coffee;
    coffee.productId = QStringLiteral("p-1");
    coffee.productName = QStringLiteral("Coffee");
    coffee.priceAtAdd = 2.5;
    coffee.subtotal = 2.5;
    stored.items.push_back(coffee);
    const auto plain = store(*member);
    runTask(plain->collection("carts").doc("seed-member_active").set(stored.toFirestore()));

    const auto cached = store(*member, cache.path());
    QObject scope;
    CartProvider cart(cached.get());
    cart.initialize(session(QStringLiteral("seed-member"), &scope));
    ASSERT_TRUE(waitFor([&] { return cart.cart().has_value(); }));
    EXPECT_EQ(cart.cart()->items, stored.items);
    test::drainEvents(20);
    const Map data =
        runTask(plain->collection("carts").doc("seed-member_active").get(firestore::Source::server)).data();
    ASSERT_EQ(data.find("items")->asArray().size(), 1u) << "the stored cart keeps its line";
}

TEST_F(CartProviderTest, ACartCreatedInATaskThatWasCancelledIsCreatedAgainOnceItIsGone)
{
    const auto staff = signedInClient("staff@seed.merovin.test", "staff-pass-1");
    const auto db = store(*staff);
    QObject parent;
    // Signed in, with no account to listen to: only the snapshots handed in reach the provider.
    auto* account = new SettableAccountSource(&parent);
    account->setState(AccountState{std::nullopt, std::nullopt, QStringLiteral("seed-staff"), false, {}});
    HandedCart cart(db.get());
    cart.initialize(account);
    test::drainEvents(5);
    firestore::QuerySnapshot missing;
    missing.metadata.fromCache = false;

    auto stored = db->collection("carts").doc("seed-staff_active");
    {
        // The snapshot arrives inside a task whose scope ends while the create is under way.
        TaskScope listener(QStringLiteral("listener"));
        listener.start([&cart, missing]() -> QCoro::Task<> {
            cart.takeServerSnapshot(missing);
            co_return;
        });
        listener.cancel();
    }
    // The queued write lands all the same; the cart then goes (checked out elsewhere).
    ASSERT_TRUE(waitFor([&] { return runTask(stored.get(firestore::Source::server)).exists(); }));
    runTask(stored.remove());
    ASSERT_FALSE(runTask(stored.get(firestore::Source::server)).exists());

    TaskScope next(QStringLiteral("next listener"));
    next.start([&cart, missing]() -> QCoro::Task<> {
        cart.takeServerSnapshot(missing);
        co_return;
    });
    EXPECT_TRUE(waitFor([&] { return runTask(stored.get(firestore::Source::server)).exists(); }))
        << "the next server snapshot without a cart creates it again";
}

} // namespace
