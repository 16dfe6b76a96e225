/*
 * Opens a raw gRPC Listen stream to the sandbox and checks which messages one committed batch
 * produces for a query target. Writes go through the Firestore client, while answers are read from
 * the stream as generated v1 messages, with no client listener in between. The order matters:
 * SetUp creates a user, the test stores its first documents, listen reads up to CURRENT, and only
 * then does the commit run and readUntil collect its answers. TearDown ends the stream before the
 * members it depends on are destroyed.
 */
#include "tests/support/cloud_session.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/write_batch.h"
#include "platform/listen_wire/listen.grpc.pb.h"

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::firestore;
namespace v1 = google::firestore::v1;

namespace {

const std::string kDatabase = "projects/merovin-sandbox/databases/(default)";

v1::StructuredQuery::Filter equals(const std::string& field, const std::string& value)
{
    v1::StructuredQuery::Filter filter;
    // The mutable_ calls create the nested messages inside filter, which owns them, so this
    // pointer must not be deleted.
    v1::StructuredQuery::FieldFilter* equal = filter.mutable_field_filter();
    equal->mutable_field()->set_field_path(field);
    equal->set_op(v1::StructuredQuery::FieldFilter::EQUAL);
    equal->mutable_value()->set_string_value(value);
    return filter;
}

// What the stream answered for one target, read straight off the wire.
class ListenWire : public test::SandboxSuite {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp with user_ and stream_ still empty, and TearDown runs all
        // the same.
        if (sandbox_->isExternal() || sandbox_->listenAddress().isEmpty()) {
            GTEST_SKIP() << "needs the sandbox's Listen call";
        }
        user_.auth = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()),
            nullptr);
        // A random address gives each test its own account, so the userId filter in listen shuts
        // out documents of other users.
        user_.uid = test::runTask(user_.auth->createUserWithEmailAndPassword(
                                      Firestore::newDocumentId() + "@test.example", "secret-pass"))
                        .uid;
        // The client gets its tokens from user_.auth. CloudUser declares auth before db, so the
        // client is destroyed first.
        user_.db = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user_.auth.get());
    }

    void TearDown() override
    {
        // Null when SetUp skipped or the test never got as far as listen.
        if (stream_) {
            // Cancel, drain, then finish: without the cancel, Read could block until the deadline,
            // and Finish expects that no messages are left to read. The status is dropped because
            // a cancelled call does not end with OK.
            context_.TryCancel();
            v1::ListenResponse rest;
            while (stream_->Read(&rest)) {
            }
            stream_->Finish();
        }
    }

    // Opens the stream with one query target over members of this user carrying `tag`, and reads to CURRENT.
    void listen(const std::string& tag)
    {
        channel_ = grpc::CreateChannel(sandbox_->listenAddress().toStdString(), grpc::InsecureChannelCredentials());
        stub_ = v1::Firestore::NewStub(channel_);
        // Metadata and deadline must be set before the call starts. A ClientContext serves a
        // single call, so listen can run only once per test.
        context_.AddMetadata("google-cloud-resource-prefix", kDatabase);
        context_.AddMetadata("authorization", "Bearer " + test::runTask(user_.auth->getIdToken()));
        // The deadline covers the whole stream, not one read. If an expected message never comes,
        // Read returns false after 20 seconds and readUntil reports a failure instead of hanging.
        context_.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(20));
        stream_ = stub_->Listen(&context_);
        v1::ListenRequest request;
        request.set_database(kDatabase);
        v1::Target* target = request.mutable_add_target();
        target->set_target_id(kTarget);
        target->mutable_query()->set_parent(kDatabase + "/documents");
        v1::StructuredQuery* query = target->mutable_query()->mutable_structured_query();
        query->add_from()->set_collection_id("members");
        v1::StructuredQuery::CompositeFilter* both = query->mutable_where()->mutable_composite_filter();
        // Both filters must hold, so a change of tag alone takes a document out of the target, as
        // happens to q2 in the test.
        both->set_op(v1::StructuredQuery::CompositeFilter::AND);
        *both->add_filters() = equals("userId", user_.uid);
        *both->add_filters() = equals("tag", tag);
        ASSERT_TRUE(stream_->Write(request));
        // Drops the documents that matched from the start, so the next readUntil begins with what
        // the commit causes.
        readUntil(v1::TargetChange::CURRENT);
    }

    // The document messages up to the next marker of `type` that follows at least one of them (CURRENT: any).
    std::vector<v1::ListenResponse> readUntil(v1::TargetChange::TargetChangeType type)
    {
        std::vector<v1::ListenResponse> documents;
        v1::ListenResponse response;
        while (stream_->Read(&response)) {
            if (response.has_target_change()) {
                // A NO_CHANGE marker may arrive before the commit's documents, and stopping there
                // would return nothing. With CURRENT, NO_CHANGE, three documents, NO_CHANGE on the
                // stream, listen stops at the first, the next call passes over the second and
                // returns three at the last. CURRENT ends the read even with no documents, since a
                // query may match none.
                if (response.target_change().target_change_type() == type &&
                    (type == v1::TargetChange::CURRENT || !documents.empty())) {
                    return documents;
                }
            } else {
                // Whatever is not a target change is kept, even a message that names no document.
                documents.push_back(response);
            }
        }
        ADD_FAILURE() << "the stream ended before the marker";
        return documents;
    }

    std::string nameOf(const std::string& id) const { return kDatabase + "/documents/members/" + id; }

    // The client picks this id, and the server repeats it in target_ids and removed_target_ids,
    // which the test compares.
    static constexpr int kTarget = 7;
    test::CloudUser user_;
    std::shared_ptr<grpc::Channel> channel_;
    std::unique_ptr<v1::Firestore::Stub> stub_;
    grpc::ClientContext context_;
    // Declared last and so destroyed first, while the context, stub and channel it uses still
    // exist.
    std::unique_ptr<grpc::ClientReaderWriter<v1::ListenRequest, v1::ListenResponse>> stream_;
};

} // namespace

// One commit deletes q1, moves q2 out of the query and adds q9: a delete, a change naming the target it left
// with the new contents, and a change into the target, as the service sends them.
TEST_F(ListenWire, ADeleteALeaveAndAnAddOfOneCommitArriveAsTheServiceSendsThem)
{
    const std::string tag = "t" + Firestore::newDocumentId();
    auto members = user_.db->collection("members");
    for (const char* id : {"q1", "q2"}) {
        // Stored before listen so that q1 and q2 belong to the initial result; written later, they
        // would arrive as additions.
        test::runTask(members.doc(id + tag).set(Map{{"userId", user_.uid}, {"tag", tag}}));
    }
    listen(tag);

    WriteBatch commit = user_.db->batch();
    commit.remove(members.doc("q1" + tag));
    commit.update(members.doc("q2" + tag), Map{{"tag", "elsewhere"}});
    commit.set(members.doc("q9" + tag), Map{{"userId", user_.uid}, {"tag", tag}});
    test::runTask(commit.commit());
    const std::vector<v1::ListenResponse> answers = readUntil(v1::TargetChange::NO_CHANGE);

    std::map<std::string, v1::ListenResponse> byName;
    for (const v1::ListenResponse& answer : answers) {
        // An answer of another kind falls through to document_remove, whose default gives an empty
        // name. It then adds an entry of its own and breaks the count of three below.
        const std::string name = answer.has_document_change()   ? answer.document_change().document().name()
                                 : answer.has_document_delete() ? answer.document_delete().document()
                                                                : answer.document_remove().document();
        // Keyed by name because the checks do not depend on the order of arrival. A second answer
        // for the same document replaces the first.
        byName[name] = answer;
    }
    ASSERT_EQ(byName.size(), 3u) << answers.size();

    // A missing name would make operator[] insert an empty response, which fails the next
    // assertion instead of crashing.
    const v1::ListenResponse& deleted = byName[nameOf("q1" + tag)];
    ASSERT_TRUE(deleted.has_document_delete()) << deleted.DebugString();
    EXPECT_EQ(std::vector<int>(deleted.document_delete().removed_target_ids().begin(),
                               deleted.document_delete().removed_target_ids().end()),
              std::vector<int>{kTarget});

    const v1::ListenResponse& left = byName[nameOf("q2" + tag)];
    ASSERT_TRUE(left.has_document_change()) << left.DebugString();
    EXPECT_TRUE(left.document_change().target_ids().empty());
    EXPECT_EQ(std::vector<int>(left.document_change().removed_target_ids().begin(),
                               left.document_change().removed_target_ids().end()),
              std::vector<int>{kTarget});
    EXPECT_EQ(left.document_change().document().fields().at("tag").string_value(), "elsewhere");

    const v1::ListenResponse& added = byName[nameOf("q9" + tag)];
    ASSERT_TRUE(added.has_document_change()) << added.DebugString();
    EXPECT_EQ(
        std::vector<int>(added.document_change().target_ids().begin(), added.document_change().target_ids().end()),
        std::vector<int>{kTarget});
    EXPECT_TRUE(added.document_change().removed_target_ids().empty());
}
