#include "sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

class SearchAndStorageTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        other_ = signUp("other@example.test");
        ASSERT_EQ(
            commit(
                owner_.idToken,
                {update("members/a1",
                        Map{{"userId", owner_.uid}, {"templateId", "t1"}, {"name", "Ana Horvat"}, {"created", 3}}),
                 update("members/a2",
                        Map{{"userId", owner_.uid}, {"templateId", "t2"}, {"name", "Anamarija Kos"}, {"created", 5}})})
                .status,
            200);
        ASSERT_EQ(
            commit(other_.idToken,
                   {update("members/b1",
                           Map{{"userId", other_.uid}, {"templateId", "t1"}, {"name", "Ana Secret"}, {"created", 9}})})
                .status,
            200);
    }

    HttpResponse search(const SignedIn& caller, const Json& body, const QByteArray& path = "/1/indexes/members/query")
    {
        return call("POST", path, body, {},
                    {{"X-Merovin-Id-Token", caller.idToken},
                     {"X-Algolia-Application-Id", "app"},
                     {"X-Algolia-API-Key", "key"}});
    }

    static std::vector<std::string> ids(const Json& answer)
    {
        std::vector<std::string> out;
        for (const Json& hit : answer["hits"])
            out.push_back(hit["objectID"]);
        return out;
    }

    SignedIn owner_;
    SignedIn other_;
};

TEST_F(SearchAndStorageTest, SearchNeverReturnsAnotherAccountsMember)
{
    const Json all = json(search(owner_, {{"query", "ana"}}));
    EXPECT_EQ(ids(all), (std::vector<std::string>{"a2", "a1"})); // newest created first
    EXPECT_EQ(all["nbHits"], 2);
    EXPECT_EQ(all["hits"][0]["name"], "Anamarija Kos");

    const std::string foreignFilter = "userId:" + other_.uid;
    EXPECT_TRUE(ids(json(search(owner_, {{"query", "secret"}}))).empty());
    EXPECT_TRUE(ids(json(search(owner_, {{"query", ""}, {"facetFilters", Json::array({foreignFilter})}}))).empty());
    EXPECT_EQ(ids(json(search(other_, {{"query", "ana"}}))), std::vector<std::string>{"b1"});

    EXPECT_EQ(call("POST", "/1/indexes/members/query", {{"query", "ana"}}).status, 403) << "no ID token";
}

TEST_F(SearchAndStorageTest, SearchFacetFiltersInBothRequestForms)
{
    const std::string account = "userId:" + owner_.uid;
    EXPECT_EQ(ids(json(search(owner_, {{"query", "ana h"}, {"facetFilters", Json::array({account})}}))),
              std::vector<std::string>{"a1"});
    EXPECT_EQ(ids(json(search(owner_, {{"query", ""}, {"facetFilters", {account, "templateId:t2"}}}))),
              std::vector<std::string>{"a2"});
    const std::string params = "query=an&facetFilters=%5B%22" +
                               QUrl::toPercentEncoding(QString::fromStdString(account)).toStdString() +
                               "%22%2C%5B%22templateId%3At1%22%2C%22templateId%3At2%22%5D%5D&hitsPerPage=1";
    const Json multi = json(search(
        owner_, {{"requests", Json::array({{{"indexName", "members"}, {"params", params}}})}}, "/1/indexes/*/queries"));
    ASSERT_EQ(multi["results"].size(), 1u);
    EXPECT_EQ(multi["results"][0]["nbHits"], 2);
    EXPECT_EQ(ids(multi["results"][0]), std::vector<std::string>{"a2"});
}

TEST_F(SearchAndStorageTest, StorageObjectsAreReadOnlyByTheirOwnersAccount)
{
    HttpHeaders headers{{"Content-Type", "application/pdf"}};
    HttpRequest upload;
    upload.method = "POST";
    upload.rawPath = "/v0/b/bucket/o";
    upload.rawQuery = "uploadType=media&name=invoices%2Fowner%2Finv-1.pdf";
    upload.headers = headers;
    upload.headers.set("Authorization", "Bearer " + owner_.idToken);
    upload.body = "%PDF-1.4 bytes";
    const HttpResponse stored = merovin::test::runTask(app_->handle(upload));
    ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
    const Json metadata = json(stored);
    EXPECT_EQ(metadata["name"], "invoices/owner/inv-1.pdf");
    EXPECT_EQ(metadata["size"], "14");
    EXPECT_EQ(metadata["contentType"], "application/pdf");

    const QByteArray object = "/v0/b/bucket/o/invoices%2Fowner%2Finv-1.pdf";
    const HttpResponse media = call("GET", object + "?alt=media", nullptr, owner_.idToken);
    EXPECT_EQ(media.status, 200);
    EXPECT_EQ(media.body, "%PDF-1.4 bytes");
    EXPECT_EQ(call("GET", object + "?alt=media", nullptr, other_.idToken).status, 403);
    EXPECT_EQ(call("GET", object, nullptr, other_.idToken).status, 403);
    EXPECT_EQ(call("GET", object + "?alt=media").status, 403);
    const QByteArray token = QByteArray::fromStdString(metadata["downloadTokens"]);
    EXPECT_EQ(call("GET", object + "?alt=media&token=" + token).body, "%PDF-1.4 bytes") << "download URL";

    upload.headers.set("Authorization", "Bearer " + other_.idToken);
    EXPECT_EQ(merovin::test::runTask(app_->handle(upload)).status, 403) << "overwriting another account's object";
    EXPECT_EQ(call("DELETE", object, nullptr, other_.idToken).status, 403);
    EXPECT_EQ(call("DELETE", object, nullptr, owner_.idToken).status, 204);
    EXPECT_EQ(call("GET", object, nullptr, owner_.idToken).status, 404);
}

} // namespace
} // namespace merovin::sandbox::test
