#include "tests/unit/tools/sandbox/sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

using SandboxReachability = SandboxFixture;

// The desk's network check sends HEAD to these addresses of its back end and counts 200 to 399 as reachable.
TEST_F(SandboxReachability, HeadOnTheNetworkCheckAddressesAnswersOk)
{
    for (const char* target : {"/", "/v1/", "/identitytoolkit.googleapis.com/"}) {
        EXPECT_EQ(call("HEAD", target).status, 200) << target;
    }
    EXPECT_EQ(call("GET", "/").status, 404) << "only the check's HEAD is answered";
    EXPECT_EQ(call("HEAD", "/v1/projects").status, 404);
}

} // namespace
} // namespace merovin::sandbox::test
