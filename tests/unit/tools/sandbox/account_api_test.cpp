/*
 * Checks that the NFC key endpoint picks the account by the X-API-Key header and tells its
 * failures apart by status: no header, an unknown key, an account without a reader key and a wrong
 * method.
 */
#include "sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

class AccountApiTest : public SandboxFixture {
protected:
    void putUser(const char* uid, const char* apiKey, firestore::Map extra = {})
    {
        StoredDocument user;
        user.path = std::string("users/") + uid;
        user.fields = firestore::Map{{"uid", uid}, {"apiKey", apiKey}};
        // Set last, so an extra entry named uid or apiKey takes the place of the default.
        for (const auto& entry : extra) {
            user.fields.set(entry.key, entry.value);
        }
        app_->documents().put(user);
    }
    HttpResponse nfcKey(const QByteArray& apiKey)
    {
        HttpHeaders headers;
        // An empty argument leaves the header out altogether, which is how the 401 case differs
        // from the 403 of an unknown key.
        if (!apiKey.isEmpty()) {
            headers.set("X-API-Key", apiKey);
        }
        return call("GET", "/api/account/nfc-key", nullptr, {}, headers);
    }
};

TEST_F(AccountApiTest, TheReaderKeyGoesOnlyToItsOwnAccountsKey)
{
    putUser("u1", "key-one",
            firestore::Map{{"privateKey", firestore::Map{{"pem", "PEM-1"}, {"hex", ""}}},
                           {"smartTap", firestore::Map{{"collectorId", "42"}, {"keyVersion", 3}}}});
    putUser("u2", "key-two");

    const HttpResponse own = nfcKey("key-one");
    ASSERT_EQ(own.status, 200);
    // The whole body is compared, so returning the stored collectorId as well would fail.
    EXPECT_EQ(json(own), Json::parse(R"({"pem": "PEM-1", "keyVersion": 3})"));
    EXPECT_EQ(nfcKey("key-two").status, 404) << "an account without a key";
    EXPECT_EQ(nfcKey("key-three").status, 403);
    EXPECT_EQ(nfcKey({}).status, 401);
    EXPECT_EQ(call("POST", "/api/account/nfc-key", Json::object()).status, 405);
}

} // namespace
} // namespace merovin::sandbox::test
