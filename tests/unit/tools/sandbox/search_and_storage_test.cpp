/*
 * Sends search and object storage requests to the sandbox in process and checks both the answers
 * and who may receive them. Setup signs up two accounts and commits members for each, so that the
 * same request can be tried as the owner and as an outsider. Search requests carry the ID token in
 * a header of their own, while the first storage upload shows it in the Authorization header. A
 * resumable upload has to begin with startResumable, whose returned target is then passed to
 * resumable for each later command.
 */
#include "sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

// Members a1 and a2 belong to owner_, b1 to other_. All three names begin with "Ana", so a search
// for "ana" fits the text of each and only the account boundary can keep b1 out of the owner's
// answer.
class SearchAndStorageTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        other_ = signUp("other@example.test");
        // The created values 3 and 5 fix the order of hits, newest first: a2, then a1. A fatal
        // failure here also keeps the test body from running on missing members.
        ASSERT_EQ(
            commit(
                owner_.idToken,
                {update("members/a1",
                        Map{{"userId", owner_.uid}, {"templateId", "t1"}, {"name", "Ana Horvat"}, {"created", 3}}),
                 update("members/a2",
                        Map{{"userId", owner_.uid}, {"templateId", "t2"}, {"name", "Anamarija Kos"}, {"created", 5}})})
                .status,
            200);
        // With created 9 this member is the newest of the three, so it would lead the owner's hits
        // if it leaked into them.
        ASSERT_EQ(
            commit(other_.idToken,
                   {update("members/b1",
                           Map{{"userId", other_.uid}, {"templateId", "t1"}, {"name", "Ana Secret"}, {"created", 9}})})
                .status,
            200);
    }

    // The application id and key are the same for both callers, so the ID token is what tells them
    // apart. The default path queries one index; the multi-query form passes its own path and
    // wraps its queries in "requests".
    HttpResponse search(const SignedIn& caller, const Json& body, const QByteArray& path = "/1/indexes/members/query")
    {
        return call("POST", path, body, {},
                    {{"X-Merovin-Id-Token", caller.idToken},
                     {"X-Algolia-Application-Id", "app"},
                     {"X-Algolia-API-Key", "key"}});
    }

    // Keeps the order of the answer, so a comparison with a list checks the ranking as well as
    // which members were found.
    static std::vector<std::string> ids(const Json& answer)
    {
        std::vector<std::string> out;
        for (const Json& hit : answer["hits"])
            out.push_back(hit["objectID"]);
        return out;
    }

    // A multipart/related upload of `bytes` with the metadata part `metadata`, as the platform's clients send it.
    HttpResponse uploadWithMetadata(const SignedIn& caller, const Json& metadata, const QByteArray& bytes)
    {
        // The boundary b0 has to match the one in the Content-Type header below. An empty line
        // ends the headers of each part, the metadata comes before the bytes, and --b0-- closes
        // the body.
        const QByteArray body = "--b0\r\nContent-Type: application/json; charset=utf-8\r\n\r\n" + toBytes(metadata) +
                                "\r\n--b0\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--b0--";
        HttpRequest request = requestOf("POST", "/v0/b/bucket/o?uploadType=multipart", {}, caller.idToken,
                                        {{"Content-Type", "multipart/related; boundary=b0"}});
        request.body = body;
        return merovin::test::runTask(app_->handle(request));
    }

    // A request of a resumable upload: its command, offset and chunk.
    HttpResponse resumable(const SignedIn& caller, const QByteArray& target, const QByteArray& command,
                           const QByteArray& chunk = {}, std::optional<qint64> offset = std::nullopt)
    {
        HttpRequest request = requestOf("POST", target, {}, caller.idToken,
                                        {{"X-Goog-Upload-Protocol", "resumable"}, {"X-Goog-Upload-Command", command}});
        // An optional rather than a plain number, because the first chunk must send an offset of 0
        // while "query" and a bare "finalize" send no offset header.
        if (offset) {
            request.headers.set("X-Goog-Upload-Offset", QByteArray::number(*offset));
        }
        request.body = chunk;
        return merovin::test::runTask(app_->handle(request));
    }

    // The upload URL of a started resumable upload, as a target on this sandbox.
    QByteArray startResumable(const SignedIn& caller, const QByteArray& name, qint64 size, const Json& metadata)
    {
        // The request body is the object's JSON metadata, so the size and type of the bytes to
        // come travel in headers. The later finalize is measured against this size.
        HttpRequest request = requestOf("POST", "/v0/b/bucket/o?name=" + name, toBytes(metadata), caller.idToken,
                                        {{"X-Goog-Upload-Protocol", "resumable"},
                                         {"X-Goog-Upload-Command", "start"},
                                         {"X-Goog-Upload-Header-Content-Length", QByteArray::number(size)},
                                         {"X-Goog-Upload-Header-Content-Type", "image/png"}});
        const HttpResponse started = merovin::test::runTask(app_->handle(request));
        EXPECT_EQ(started.status, 200) << started.body.toStdString();
        EXPECT_EQ(started.header("X-Goog-Upload-Status"), "active");
        const QByteArray url = started.header("X-Goog-Upload-URL");
        EXPECT_TRUE(url.startsWith("http://127.0.0.1:1/v0/b/bucket/o?")) << url.toStdString();
        // Cuts scheme, host and port off the absolute URL, leaving a target that begins with /v0
        // as requestOf is given elsewhere. The check above does not stop the helper, so an
        // unexpected URL is reported and the remaining steps then run on a wrong target.
        return url.mid(QByteArray("http://127.0.0.1:1").size());
    }

    // In a listing "items" holds objects with a name and "prefixes" holds plain strings; the
    // string test lets one helper read both. The key is expected to be present, even when its list
    // is empty.
    static std::vector<std::string> names(const Json& listing, const char* key)
    {
        std::vector<std::string> out;
        for (const Json& entry : listing[key])
            out.push_back(entry.is_string() ? entry.get<std::string>() : entry["name"].get<std::string>());
        return out;
    }

    // Signed up anew for each test by SetUp. The idToken goes with requests, while the uid is what
    // the documents store as userId.
    SignedIn owner_;
    SignedIn other_;
};

TEST_F(SearchAndStorageTest, SearchNeverReturnsAnotherAccountsMember)
{
    const Json all = json(search(owner_, {{"query", "ana"}}));
    EXPECT_EQ(ids(all), (std::vector<std::string>{"a2", "a1"})); // newest created first
    EXPECT_EQ(all["nbHits"], 2);
    EXPECT_EQ(all["hits"][0]["name"], "Anamarija Kos");

    // Naming a foreign account in a filter must not widen the search. The empty query fits any
    // name, so it is the account boundary, not the text, that leaves this answer empty.
    const std::string foreignFilter = "userId:" + other_.uid;
    EXPECT_TRUE(ids(json(search(owner_, {{"query", "secret"}}))).empty());
    EXPECT_TRUE(ids(json(search(owner_, {{"query", ""}, {"facetFilters", Json::array({foreignFilter})}}))).empty());
    // Shows that b1 can be found at all; without it, the empty answers above could also come from
    // a member that was never indexed.
    EXPECT_EQ(ids(json(search(other_, {{"query", "ana"}}))), std::vector<std::string>{"b1"});

    EXPECT_EQ(call("POST", "/1/indexes/members/query", {{"query", "ana"}}).status, 403) << "no ID token";
}

TEST_F(SearchAndStorageTest, SearchFacetFiltersInBothRequestForms)
{
    const std::string account = "userId:" + owner_.uid;
    // Both words have to match: "ana" fits both of the owner's members, but "h" fits only Horvat.
    EXPECT_EQ(ids(json(search(owner_, {{"query", "ana h"}, {"facetFilters", Json::array({account})}}))),
              std::vector<std::string>{"a1"});
    // Entries side by side in facetFilters are combined with AND: the account fits a1 and a2, and
    // templateId:t2 leaves a2.
    EXPECT_EQ(ids(json(search(owner_, {{"query", ""}, {"facetFilters", {account, "templateId:t2"}}}))),
              std::vector<std::string>{"a2"});
    // Decoded, the filter is the account entry followed by a nested list of templateId:t1 and
    // templateId:t2. The nested list means OR, so both members fit. The account is percent-encoded
    // on its own because it is spliced into a string that is already encoded.
    const std::string params = "query=an&facetFilters=%5B%22" +
                               QUrl::toPercentEncoding(QString::fromStdString(account)).toStdString() +
                               "%22%2C%5B%22templateId%3At1%22%2C%22templateId%3At2%22%5D%5D&hitsPerPage=1";
    const Json multi = json(search(
        owner_, {{"requests", Json::array({{{"indexName", "members"}, {"params", params}}})}}, "/1/indexes/*/queries"));
    ASSERT_EQ(multi["results"].size(), 1u);
    // nbHits counts the matches before paging: two members fit, though hitsPerPage=1 returns only
    // the newer one, a2.
    EXPECT_EQ(multi["results"][0]["nbHits"], 2);
    EXPECT_EQ(ids(multi["results"][0]), std::vector<std::string>{"a2"});
}

// 73 members: pages past the last one and a count without hits keep the exact count, read in order (no
// words) and from a rare word's matches alike.
TEST_F(SearchAndStorageTest, SearchCountsStayExactPastTheLastPageAndWithoutHits)
{
    // These 71 plus a1 and a2 from SetUp make the 73; b1 is the other account's and does not
    // count. Every name begins with "Ana", so the empty query and "ana" must give the same
    // numbers.
    for (int i = 0; i < 71; ++i) {
        StoredDocument member;
        member.path = "members/m" + std::to_string(i);
        member.fields = Map{{"userId", owner_.uid}, {"templateId", "t1"}, {"name", "Ana Kovač"}, {"created", 10 + i}};
        app_->documents().put(member);
    }
    // 73 hits at 20 a page make 4 pages: three full ones hold 60 and page 3 holds the other 13.
    // Pages count from 0, so 4 and 50 lie past the end and return no hits, yet the totals stay. A
    // page size of 0 asks for the count alone and reports 0 pages.
    const struct {
        int page;
        int hitsPerPage;
        std::size_t hits;
        int nbPages;
    } cases[] = {{0, 20, 20, 4}, {3, 20, 13, 4}, {4, 20, 0, 4}, {50, 20, 0, 4}, {0, 0, 0, 0}, {7, 0, 0, 0}};
    for (const char* query : {"", "ana"}) {
        for (const auto& c : cases) {
            // One loop body serves twelve combinations, so a failure has to say which query, page
            // and size it came from.
            SCOPED_TRACE(std::string("query \"") + query + "\" page " + std::to_string(c.page) + " of " +
                         std::to_string(c.hitsPerPage));
            const Json answer =
                json(search(owner_, {{"query", query}, {"page", c.page}, {"hitsPerPage", c.hitsPerPage}}));
            EXPECT_EQ(answer["nbHits"], 73);
            EXPECT_EQ(answer["nbPages"], c.nbPages);
            EXPECT_EQ(answer["exhaustiveNbHits"], true);
            EXPECT_EQ(answer["hits"].size(), c.hits);
        }
    }
}

TEST_F(SearchAndStorageTest, SearchKeepsTheAttributesAskedForAndRefusesFiltersItDoesNotAnswer)
{
    // Only a1 fits "ana h", so the first hit is the same member whatever attributes are asked for.
    const auto firstHit = [&](const Json& retrieve) {
        return json(search(owner_, {{"query", "ana h"}, {"attributesToRetrieve", retrieve}}))["hits"][0];
    };
    // The whole object is compared, so an attribute too many fails as well. objectID comes back
    // without being asked for, even with the empty list further down.
    EXPECT_EQ(firstHit(Json::array({"name"})), Json({{"name", "Ana Horvat"}, {"objectID", "a1"}}));
    // The list may also be one string with commas, and the space after a comma is not part of the
    // name.
    EXPECT_EQ(firstHit("name, templateId"), Json({{"name", "Ana Horvat"}, {"templateId", "t1"}, {"objectID", "a1"}}));
    // The star takes every attribute and the entry with a minus then removes one of them.
    const Json allButName = firstHit(Json::array({"*", "-name"}));
    EXPECT_FALSE(allButName.contains("name"));
    EXPECT_EQ(allButName["templateId"], "t1");
    EXPECT_EQ(firstHit(Json::array()), Json({{"objectID", "a1"}}));
    // Null counts as not given and returns everything, unlike the empty array above, which asks
    // for no attributes.
    EXPECT_EQ(firstHit(nullptr)["name"], "Ana Horvat") << "every attribute by default";
    const std::string params = "query=ana%20h&attributesToRetrieve=%5B%22name%22%5D";
    EXPECT_EQ(json(search(owner_, {{"params", params}}))["hits"][0],
              Json({{"name", "Ana Horvat"}, {"objectID", "a1"}}));

    EXPECT_EQ(search(owner_, {{"query", ""}, {"attributesToRetrieve", 3}}).status, 400);
    // An ignored filter would return hits the caller meant to exclude, so these are refused, and
    // the answer must name the parameter at fault.
    for (const char* name : {"filters", "numericFilters", "tagFilters", "optionalFilters"}) {
        const HttpResponse refused = search(owner_, {{"query", ""}, {name, "templateId:t1"}});
        EXPECT_EQ(refused.status, 400) << name;
        EXPECT_NE(refused.body.indexOf(name), -1) << refused.body.toStdString();
    }
    // The refusal must hold for the encoded form too, where the filter only appears once the
    // params string is decoded.
    EXPECT_EQ(search(owner_, {{"params", "query=&filters=userId%3Aother"}}).status, 400);
    EXPECT_EQ(json(search(owner_, {{"query", "ana"}, {"filters", ""}}))["nbHits"], 2) << "an empty filter is none";
}

TEST_F(SearchAndStorageTest, StorageObjectsAreReadOnlyByTheirOwnersAccount)
{
    HttpHeaders headers{{"Content-Type", "application/pdf"}};
    // The same request is sent again below with its Authorization header replaced, so the second
    // upload goes to the same name with the same bytes from another caller.
    HttpRequest upload;
    upload.method = "POST";
    upload.rawPath = "/v0/b/bucket/o";
    upload.rawQuery = "uploadType=media&name=exports%2Fowner%2Freport-1.pdf";
    upload.headers = headers;
    upload.headers.set("Authorization", "Firebase " + owner_.idToken); // the platform clients' scheme
    upload.body = "%PDF-1.4 bytes";
    const HttpResponse stored = merovin::test::runTask(app_->handle(upload));
    ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
    const Json metadata = json(stored);
    EXPECT_EQ(metadata["name"], "exports/owner/report-1.pdf");
    // The size is a string in the JSON, and "%PDF-1.4 bytes" is 14 bytes long.
    EXPECT_EQ(metadata["size"], "14");
    EXPECT_EQ(metadata["contentType"], "application/pdf");

    // Slashes inside an object name are written %2F, which keeps the whole name in one path
    // segment.
    const QByteArray object = "/v0/b/bucket/o/exports%2Fowner%2Freport-1.pdf";
    const HttpResponse media = call("GET", object + "?alt=media", nullptr, owner_.idToken);
    EXPECT_EQ(media.status, 200);
    EXPECT_EQ(media.body, "%PDF-1.4 bytes");
    EXPECT_EQ(call("GET", object + "?alt=media", nullptr, other_.idToken).status, 403);
    EXPECT_EQ(call("GET", object, nullptr, other_.idToken).status, 403);
    EXPECT_EQ(call("GET", object + "?alt=media").status, 403);
    // The download token replaces the sign-in: the same request with neither caller nor token has
    // just been refused with 403.
    const QByteArray token = QByteArray::fromStdString(metadata["downloadTokens"]);
    EXPECT_EQ(call("GET", object + "?alt=media&token=" + token).body, "%PDF-1.4 bytes") << "download URL";

    upload.headers.set("Authorization", "Bearer " + other_.idToken);
    EXPECT_EQ(merovin::test::runTask(app_->handle(upload)).status, 403) << "overwriting another account's object";
    // The order counts: the owner's 204 after the refused delete shows that the object had
    // survived it, and the last 404 that it is gone now.
    EXPECT_EQ(call("DELETE", object, nullptr, other_.idToken).status, 403);
    EXPECT_EQ(call("DELETE", object, nullptr, owner_.idToken).status, 204);
    EXPECT_EQ(call("GET", object, nullptr, owner_.idToken).status, 404);
}

// Invoice PDFs are issued by the back end: no client creates one in an account's folder, nor replaces, changes or
// deletes an issued one, the account's owner included.
TEST_F(SearchAndStorageTest, NoClientWritesUnderTheInvoicesFolder)
{
    // Goes straight to the object store, past the rules applied to requests, because no client
    // request could create this object. It is recorded under the owner's uid, which is what lets
    // the owner read it at the end.
    app_->objects().put(QStringLiteral("bucket"), QStringLiteral("invoices/owner/inv-1.pdf"),
                        QString::fromStdString(owner_.uid), QStringLiteral("application/pdf"), "%PDF issued", 0,
                        Json::object());
    for (const SignedIn* caller : {&owner_, &other_}) {
        SCOPED_TRACE(caller->uid);
        // The first name exists and tests replacing an invoice; the second does not and tests
        // creating one.
        for (const char* name : {"invoices%2Fowner%2Finv-1.pdf", "invoices%2Fowner%2Fplanted.pdf"}) {
            HttpRequest upload = requestOf("POST", QByteArray("/v0/b/bucket/o?uploadType=media&name=") + name,
                                           "%PDF forged", caller->idToken, {{"Content-Type", "application/pdf"}});
            EXPECT_EQ(merovin::test::runTask(app_->handle(upload)).status, 403) << name;
        }
        const QByteArray issued = "/v0/b/bucket/o/invoices%2Fowner%2Finv-1.pdf";
        EXPECT_EQ(call("PATCH", issued, Json{{"metadata", {{"k", "v"}}}}, caller->idToken).status, 403);
        EXPECT_EQ(call("DELETE", issued, nullptr, caller->idToken).status, 403);
    }
    // Read after both callers have tried everything: the bytes are still the issued ones, and the
    // 404 for the planted name shows that the refused uploads stored nothing.
    EXPECT_EQ(call("GET", "/v0/b/bucket/o/invoices%2Fowner%2Finv-1.pdf?alt=media", nullptr, owner_.idToken).body,
              "%PDF issued");
    EXPECT_EQ(call("GET", "/v0/b/bucket/o/invoices%2Fowner%2Fplanted.pdf", nullptr, owner_.idToken).status, 404);
}

TEST_F(SearchAndStorageTest, CustomMetadataIsKeptAndAPatchUpdatesIt)
{
    const Json given = {{"name", "logos/owner/logo.png"},
                        {"contentType", "image/png"},
                        {"cacheControl", "max-age=60"},
                        {"metadata", {{"memberId", "m1"}, {"kind", "logo"}}}};
    const HttpResponse stored = uploadWithMetadata(owner_, given, "png-bytes");
    ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
    const QByteArray object = "/v0/b/bucket/o/logos%2Fowner%2Flogo.png";
    const Json read = json(call("GET", object, nullptr, owner_.idToken));
    EXPECT_EQ(read["metadata"], Json({{"memberId", "m1"}, {"kind", "logo"}}));
    EXPECT_EQ(read["cacheControl"], "max-age=60");
    // A new object starts at metageneration 1. A change of metadata raises that number, while
    // generation belongs to the bytes and stays as it is.
    EXPECT_EQ(read["metageneration"], "1");
    EXPECT_EQ(call("GET", object + "?alt=media", nullptr, owner_.idToken).body, "png-bytes");

    // A null removes an entry, a value sets it, and what is not named stays: memberId goes, size
    // is added and kind is kept. The top level works alike, where cacheControl is dropped and
    // contentType replaced.
    const Json patch = {{"contentType", "image/webp"},
                        {"cacheControl", nullptr},
                        {"metadata", {{"memberId", nullptr}, {"size", "large"}}}};
    const HttpResponse updated = call("PATCH", object, patch, owner_.idToken);
    ASSERT_EQ(updated.status, 200) << updated.body.toStdString();
    const Json after = json(call("GET", object, nullptr, owner_.idToken));
    EXPECT_EQ(after["metadata"], Json({{"kind", "logo"}, {"size", "large"}}));
    EXPECT_FALSE(after.contains("cacheControl"));
    EXPECT_EQ(after["contentType"], "image/webp");
    EXPECT_EQ(after["metageneration"], "2");
    EXPECT_EQ(after["generation"], read["generation"]) << "the bytes did not change";
    EXPECT_EQ(call("GET", object + "?alt=media", nullptr, owner_.idToken).body, "png-bytes");

    EXPECT_EQ(call("PATCH", object, {{"metadata", {{"kind", "x"}}}}, other_.idToken).status, 403);
    // A number is refused as a custom metadata value; the accepted update above used only strings
    // and null.
    EXPECT_EQ(call("PATCH", object, {{"metadata", {{"count", 3}}}}, owner_.idToken).status, 400);
    EXPECT_EQ(call("PATCH", "/v0/b/bucket/o/missing", {{"metadata", Json::object()}}, owner_.idToken).status, 404);
    EXPECT_EQ(json(call("GET", object, nullptr, owner_.idToken))["metadata"], after["metadata"])
        << "a refused update changes nothing";
}

TEST_F(SearchAndStorageTest, AResumableUploadStoresItsBytesWholeOnlyWhenFinalized)
{
    // Declares 10 bytes, which arrive below as two chunks of 5.
    const QByteArray upload = startResumable(owner_, "uploads%2Fbig.png", 10, {{"metadata", {{"memberId", "m1"}}}});
    EXPECT_EQ(call("GET", "/v0/b/bucket/o/uploads%2Fbig.png", nullptr, owner_.idToken).status, 404)
        << "nothing is stored at the start, least of all its JSON body";
    // The first chunk leaves 5 bytes received, so the next one has to start at offset 5.
    EXPECT_EQ(resumable(owner_, upload, "upload", "01234", 0).header("X-Goog-Upload-Status"), "active");
    EXPECT_EQ(resumable(owner_, upload, "query").header("X-Goog-Upload-Size-Received"), "5");
    // Offset 3 does not match the 5 bytes received. This and the next two refusals must leave the
    // session as it was, which the final body proves: it holds neither the "zzzzz" nor a gap.
    EXPECT_EQ(resumable(owner_, upload, "upload", "zzzzz", 3).status, 400) << "an offset that skips or repeats";
    EXPECT_EQ(resumable(other_, upload, "upload", "56789", 5).status, 403) << "another caller's session";
    EXPECT_EQ(resumable(owner_, upload, "finalize").status, 400) << "short of the declared size";

    // Commands can be joined: the chunk is added first, and then 5 + 5 meets the declared 10, so
    // the upload can be finalized.
    const HttpResponse done = resumable(owner_, upload, "upload, finalize", "56789", 5);
    ASSERT_EQ(done.status, 200) << done.body.toStdString();
    EXPECT_EQ(done.header("X-Goog-Upload-Status"), "final");
    const Json metadata = json(done);
    EXPECT_EQ(metadata["size"], "10");
    EXPECT_EQ(metadata["contentType"], "image/png");
    EXPECT_EQ(metadata["metadata"], Json({{"memberId", "m1"}}));
    EXPECT_EQ(call("GET", "/v0/b/bucket/o/uploads%2Fbig.png?alt=media", nullptr, owner_.idToken).body, "0123456789");
    EXPECT_EQ(resumable(owner_, upload, "query").status, 404) << "a finished session is gone";

    // Three bytes against a declared two: the upload fails and no partial object is left behind.
    const QByteArray tooLong = startResumable(owner_, "uploads%2Fsmall.png", 2, Json::object());
    EXPECT_EQ(resumable(owner_, tooLong, "upload, finalize", "abc", 0).status, 400);
    EXPECT_EQ(call("GET", "/v0/b/bucket/o/uploads%2Fsmall.png", nullptr, owner_.idToken).status, 404);
    EXPECT_EQ(resumable(owner_, "/v0/b/bucket/o?name=uploads%2Fx&uploadType=resumable", "upload", "x", 0).status, 400)
        << "a resumable request that starts nothing";
    const QByteArray art = "/v0/b/bucket/o?name=images%2Fshared.png&uploadType=resumable";
    // The refusal comes at the start command already, before a single byte of the image is sent.
    HttpRequest startArt = requestOf("POST", art, {}, owner_.idToken, {{"X-Goog-Upload-Command", "start"}});
    EXPECT_EQ(merovin::test::runTask(app_->handle(startArt)).status, 403) << "shared art is written by nobody";
}

TEST_F(SearchAndStorageTest, ListingGroupsByDelimiterAndShowsOnlyReadableObjects)
{
    // Below docs/ this gives the owner two direct files and one file in each of two subfolders;
    // other/e.pdf lies outside the prefix.
    for (const char* name :
         {"docs%2Fa.pdf", "docs%2Fb.pdf", "docs%2F2026%2Fc.pdf", "docs%2F2027%2Fd.pdf", "other%2Fe.pdf"}) {
        ASSERT_EQ(
            callRaw("POST", QByteArray("/v0/b/bucket/o?uploadType=media&name=") + name, "x", owner_.idToken).status,
            200);
    }
    ASSERT_EQ(callRaw("POST", "/v0/b/bucket/o?uploadType=media&name=docs%2Fsecret.pdf", "x", other_.idToken).status,
              200);

    // The delimiter folds names that have another slash after the prefix: docs/2026/c.pdf appears
    // as the prefix docs/2026/ and not as an item. The other account's docs/secret.pdf fits the
    // prefix but must be left out without an error.
    const Json folder = json(call("GET", "/v0/b/bucket/o?prefix=docs%2F&delimiter=%2F", nullptr, owner_.idToken));
    EXPECT_EQ(names(folder, "items"), (std::vector<std::string>{"docs/a.pdf", "docs/b.pdf"}));
    EXPECT_EQ(names(folder, "prefixes"), (std::vector<std::string>{"docs/2026/", "docs/2027/"}));
    EXPECT_FALSE(folder.contains("nextPageToken"));
    EXPECT_EQ(names(json(call("GET", "/v0/b/bucket/o?prefix=docs%2F", nullptr, other_.idToken)), "items"),
              std::vector<std::string>{"docs/secret.pdf"});

    // Prefixes and items count together towards maxResults: docs/2026/, docs/2027/ and docs/a.pdf
    // fill a page of three in name order, which leaves docs/b.pdf for the next.
    const Json first =
        json(call("GET", "/v0/b/bucket/o?prefix=docs%2F&delimiter=%2F&maxResults=3", nullptr, owner_.idToken));
    EXPECT_EQ(names(first, "prefixes"), (std::vector<std::string>{"docs/2026/", "docs/2027/"}));
    EXPECT_EQ(names(first, "items"), std::vector<std::string>{"docs/a.pdf"});
    ASSERT_TRUE(first.contains("nextPageToken"));
    // The second request repeats prefix, delimiter and limit and adds the token. Prefixes already
    // reported must not come back on this page.
    const Json second = json(call("GET",
                                  "/v0/b/bucket/o?prefix=docs%2F&delimiter=%2F&maxResults=3&pageToken=" +
                                      QByteArray::fromStdString(first["nextPageToken"].get<std::string>()),
                                  nullptr, owner_.idToken));
    EXPECT_EQ(names(second, "items"), std::vector<std::string>{"docs/b.pdf"});
    EXPECT_TRUE(names(second, "prefixes").empty());

    EXPECT_EQ(call("GET", "/v0/b/bucket/o?prefix=docs%2F").status, 403) << "not signed in";
}

} // namespace
} // namespace merovin::sandbox::test
