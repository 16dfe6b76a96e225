/*
 * Feeds a ListenTargetState the changes a server would send and checks when a snapshot is due and
 * what it holds. Changes are gathered first; once the target is marked current, consistentAt takes
 * them over and returns true if there is something to tell. A reset or a resumed stream takes the
 * current mark away, so markCurrent must come again before the next snapshot.
 */
#include "platform/firebase/firestore/listen_target_state.h"

#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::firestore;

namespace {

// The version is the document's one field, so equal arguments give equal documents and a new
// version counts as a change.
Document doc(const std::string& name, int version)
{
    return Document{name, Map{{"v", version}}, std::nullopt, std::nullopt};
}

const Timestamp kT1{100, 0};
const Timestamp kT2{200, 0};

} // namespace

TEST(ListenTargetState, ASnapshotIsDueOnlyOnceCurrentAndThenOnlyWhenSomethingChanged)
{
    ListenTargetState state;
    state.documentChanged(doc("a", 1));
    EXPECT_FALSE(state.consistentAt(kT1)); // not current yet: the initial results are still coming
    state.documentChanged(doc("b", 1));
    state.markCurrent();
    EXPECT_TRUE(state.consistentAt(kT1));
    EXPECT_EQ(state.documents().size(), 2u);
    EXPECT_FALSE(state.consistentAt(kT2)); // nothing new
    state.documentChanged(doc("a", 1));
    EXPECT_FALSE(state.consistentAt(kT2)); // the same document again
    // Two changes before one consistentAt come out as a single snapshot: "b" is gone and "a" is at
    // version 2.
    state.documentGone("b");
    state.documentChanged(doc("a", 2));
    EXPECT_TRUE(state.consistentAt(kT2));
    ASSERT_EQ(state.documents().size(), 1u);
    EXPECT_EQ(state.documents().at("a"), doc("a", 2));
    EXPECT_EQ(*state.readTime(), kT2);
}

// Each row starts from "a" and "b" already consistent, so a count of 2, and applies its changes
// without another consistentAt. Adding "c" gives 3, and removing "a" twice still gives 1.
TEST(ListenTargetState, TheExistenceCountIncludesChangesNotYetConsistent)
{
    const struct {
        const char* name;
        std::function<void(ListenTargetState&)> changes;
        std::size_t count;
    } cases[] = {
        {"none", [](ListenTargetState&) {}, 2},
        {"added", [](ListenTargetState& s) { s.documentChanged(doc("c", 1)); }, 3},
        {"changed", [](ListenTargetState& s) { s.documentChanged(doc("a", 9)); }, 2},
        {"gone", [](ListenTargetState& s) { s.documentGone("a"); }, 1},
        {"gone twice", [](ListenTargetState& s) { s.documentGone("a"), s.documentGone("a"); }, 1},
        {"unknown gone", [](ListenTargetState& s) { s.documentGone("z"); }, 2},
        {"reset", [](ListenTargetState& s) { s.reset(); }, 0},
        {"reset and resent", [](ListenTargetState& s) { s.reset(), s.documentChanged(doc("b", 1)); }, 1},
    };
    for (const auto& c : cases) {
        ListenTargetState state;
        state.documentChanged(doc("a", 1));
        state.documentChanged(doc("b", 1));
        state.markCurrent();
        // Called for its effect: it takes over "a" and "b", so that what follows is still pending
        // when counted.
        state.consistentAt(kT1);
        c.changes(state);
        EXPECT_EQ(state.countWithChanges(), c.count) << c.name;
    }
}

TEST(ListenTargetState, AResetDropsWhatTheServerDoesNotSendAgain)
{
    ListenTargetState state;
    state.documentChanged(doc("a", 1));
    state.documentChanged(doc("b", 1));
    state.markCurrent();
    ASSERT_TRUE(state.consistentAt(kT1));
    state.reset();
    // After the reset only "b" is sent again, so "a" is missing from the next snapshot although no
    // removal was reported for it.
    state.documentChanged(doc("b", 1));
    EXPECT_FALSE(state.consistentAt(kT2)); // waits for the server to call it current again
    state.markCurrent();
    EXPECT_TRUE(state.consistentAt(kT2));
    ASSERT_EQ(state.documents().size(), 1u);
    EXPECT_TRUE(state.documents().count("b"));
}

TEST(ListenTargetState, AResumedTargetKeepsItsDocumentsAndTokenButWaitsForCurrent)
{
    ListenTargetState state;
    state.documentChanged(doc("a", 1));
    state.markCurrent();
    state.setResumeToken("t1");
    ASSERT_TRUE(state.consistentAt(kT1));
    state.documentChanged(doc("b", 1)); // not consistent before the stream dropped
    // Drops the pending "b" but keeps the consistent "a" and the token, which is why one document
    // is left below.
    state.resumed();
    EXPECT_EQ(state.resumeToken(), "t1");
    EXPECT_FALSE(state.consistentAt(kT2));
    state.markCurrent();
    EXPECT_TRUE(state.consistentAt(kT2)); // told again, so that the listener leaves the cache's view
    EXPECT_EQ(state.documents().size(), 1u);
    // Unlike resumed, this drops the documents and the token as well.
    state.clear();
    EXPECT_TRUE(state.documents().empty());
    EXPECT_TRUE(state.resumeToken().empty());
}
