/*
 * Checks how a cart is read from and written to a Firestore map. Absent fields get defaults and an
 * unknown status is tolerated, but a value of the wrong kind makes the read fail with the field's
 * path. Writing a cart and reading it back with the same id must give an equal cart.
 */
#include "app/models/cart.h"
#include "tests/support/malformed_documents.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

TEST(Cart, ReadsWithItsDefaults)
{
    // The id comes from the second argument, not from the map, so an empty map still gives an
    // identified cart.
    const Cart bare = Cart::fromMap(Map{}, QStringLiteral("u1_active"));
    EXPECT_EQ(bare.id, QStringLiteral("u1_active"));
    EXPECT_EQ(bare.userId, QString());
    EXPECT_TRUE(bare.items.empty());
    EXPECT_EQ(bare.status, CartStatus::active);
    EXPECT_FALSE(bare.createdAtMs.has_value()) << "undated, never now";
    EXPECT_FALSE(bare.invoiceId.has_value());

    // The integer 5 under createdAt is not a timestamp and is passed over without failing the
    // read, while the older style integer under created is accepted as milliseconds.
    const Map data{{"userId", "u1"},
                   {"status", "shipped"},
                   {"createdAt", int64_t(5)},
                   {"created", int64_t(1'760'000'000'000)},
                   {"updatedAt", Value(firestore::Timestamp::fromMillis(1'760'000'100'000))},
                   {"items", firestore::Array{Value(Map{{"productId", "p"}, {"priceAtAdd", int64_t(3)}})}}};
    const Cart cart = Cart::fromMap(data, QStringLiteral("u1_active"));
    EXPECT_EQ(cart.status, CartStatus::active) << "an unknown status reads as active";
    EXPECT_EQ(cart.createdAtMs, 1'760'000'000'000) << "a number under createdAt falls back to created";
    EXPECT_EQ(cart.updatedAtMs, 1'760'000'100'000);
    ASSERT_EQ(cart.items.size(), 1u);
    EXPECT_EQ(cart.items[0].currency, QStringLiteral("USD"));
    EXPECT_EQ(cart.items[0].quantity, 1);
    EXPECT_DOUBLE_EQ(cart.items[0].priceAtAdd, 3);
    EXPECT_EQ(cartStatusFromName(QStringLiteral("checkedOut")), CartStatus::checkedOut);
}

TEST(Cart, AValueOfTheWrongKindFailsTheReadNamingTheField)
{
    // The first text of each pair is the expected path, with [] standing for an element of the
    // array.
    test::expectMalformed("carts",
                          {
                              {"userId", Map{{"userId", int64_t(1)}}},
                              {"items", Map{{"items", Map{}}}},
                              {"items[]", Map{{"items", firestore::Array{Value("line")}}}},
                              {"items[].quantity", Map{{"items", firestore::Array{Value(Map{{"quantity", "2"}})}}}},
                              {"invoiceId", Map{{"invoiceId", true}}},
                          },
                          [](const Map& data) { Cart::fromMap(data, QString()); });
    // An item read on its own still reports the path it has inside a cart.
    test::expectMalformed("carts", {{"items[].quantity", Map{{"quantity", "2"}}}},
                          [](const Map& data) { CartItem::fromMap(data); });
}

TEST(Cart, WritesEveryKeyAndReadsBack)
{
    Cart cart = Cart::emptyFor(QStringLiteral("u2"), 1'760'000'000'000);
    CartItem item;
    item.productName = QStringLiteral("Tea");
    item.quantity = 2;
    cart.items.push_back(item);
    const Map stored = cart.toFirestore();
    for (const char* key : {"userId", "items", "createdAt", "updatedAt", "status", "invoiceId"}) {
        EXPECT_NE(stored.find(key), nullptr) << key;
    }
    // An unset invoice is written as an explicit null, so the key exists in the stored map.
    EXPECT_TRUE(stored.find("invoiceId")->isNull());
    EXPECT_TRUE(stored.find("createdAt")->isTimestamp());
    EXPECT_TRUE(stored.find("items")->asArray()[0].asMap().find("productImageUrl")->isNull());
    // The id is handed back in separately because fromMap does not take it from the map.
    EXPECT_EQ(Cart::fromMap(stored, cart.id), cart);
}
