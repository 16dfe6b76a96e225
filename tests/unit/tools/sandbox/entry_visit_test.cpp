/*
 * Posts visits to the entry hook and reads the stored scan event back through the documents API,
 * as a client would see it. visit() decides whether the request carries the admin key, while the
 * account named in the body decides who may read the result.
 */
#include "tests/unit/tools/sandbox/sandbox_fixture.h"

using namespace merovin;
using namespace merovin::sandbox;
using namespace merovin::sandbox::test;

namespace {

class EntryVisitHook : public SandboxFixture {
protected:
    // The hook knows its caller by the key header, not by an id token; withKey = false drops just
    // that header.
    HttpResponse visit(const Json& body, bool withKey = true)
    {
        HttpHeaders headers;
        if (withKey) {
            headers.set("X-Sandbox-Admin-Key", adminKey());
        }
        return call("POST", "/sandbox/v1/entryVisit", body, {}, headers);
    }
};

} // namespace

TEST_F(EntryVisitHook, WritesTheVisitAsTheBackEndDoesForItsAccountOnly)
{
    const SignedIn owner = signUp("owner@example.test");
    const HttpResponse written = visit({{"accountId", owner.uid},
                                        {"platform", "passsport"},
                                        {"admitted", false},
                                        {"locationId", "front"},
                                        {"terminalId", "gate-1"},
                                        {"memberName", ""}});
    ASSERT_EQ(written.status, 200) << written.body.toStdString();
    const std::string id = json(written).value("id", "");
    ASSERT_EQ(id.size(), 20u);

    const HttpResponse read =
        call("GET", docs() + "/scan_events/" + QByteArray::fromStdString(id), nullptr, owner.idToken);
    ASSERT_EQ(read.status, 200) << read.body.toStdString();
    const Json fields = json(read)["fields"];
    EXPECT_EQ(fields["eventType"]["stringValue"], "passsport_visit");
    EXPECT_EQ(fields["userId"]["stringValue"], owner.uid);
    EXPECT_EQ(fields["isValid"]["booleanValue"], false);
    // The body names no scanTimeMs, so the fixture's start time is expected; Firestore JSON
    // carries integers as text, hence to_string.
    EXPECT_EQ(fields["scanTime"]["integerValue"], std::to_string(kStartMs));
    EXPECT_EQ(fields["terminalId"]["stringValue"], "gate-1");
    EXPECT_FALSE(fields.contains("memberName")); // empty texts are left out

    // Another account gets 404 and not 403, so the answer does not reveal that the event exists.
    const SignedIn stranger = signUp("stranger@example.test");
    EXPECT_EQ(call("GET", docs() + "/scan_events/" + QByteArray::fromStdString(id), nullptr, stranger.idToken).status,
              404);
}

TEST_F(EntryVisitHook, RefusesWithoutTheAdminKeyOrWithAnUnknownPlatform)
{
    const Json body = {{"accountId", "a"}, {"platform", "multisport"}, {"admitted", true}};
    EXPECT_EQ(visit(body, false).status, 403);
    // Each body departs from a valid one in a single point: unknown platform, no admitted, no
    // accountId, a time that is not a number.
    EXPECT_EQ(visit({{"accountId", "a"}, {"platform", "gym"}, {"admitted", true}}).status, 400);
    EXPECT_EQ(visit({{"accountId", "a"}, {"platform", "multisport"}}).status, 400);
    EXPECT_EQ(visit({{"platform", "multisport"}, {"admitted", true}}).status, 400);
    EXPECT_EQ(
        visit({{"accountId", "a"}, {"platform", "multisport"}, {"admitted", true}, {"scanTimeMs", "soon"}}).status,
        400);
    // The body refused with 403 above passes once the key is sent, so that refusal hung on the
    // key.
    EXPECT_EQ(visit(body).status, 200);
}
