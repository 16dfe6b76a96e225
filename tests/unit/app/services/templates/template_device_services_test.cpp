/*
 * Checks two small services of the template wizard: the position lookup with its permission steps,
 * run against a fake geolocation, and the reading of stored template assets. Both answer with
 * nothing, not an error, when there is no permission, no fix or no store.
 */
#include "app/services/templates/template_assets_service.h"
#include "app/services/templates/wizard_location_service.h"
#include "platform/os/fakes/fake_geolocation.h"
#include "tests/support/malformed_documents.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::test;

TEST(WizardLocation, GivesThePositionOnlyWithPermissionAndAsksAtMostOnce)
{
    struct Case {
        const char* name;
        LocationPermission before;
        LocationPermission afterRequest;
        bool hasFix;
        int requests;
        bool position;
    };
    // afterRequest is the permission the fake holds once it has been asked. In the "denied
    // forever" row asking would grant access, so zero requests and no position together show that
    // the service gave up without a prompt.
    const std::vector<Case> cases = {
        {"granted", LocationPermission::whileInUse, LocationPermission::whileInUse, true, 0, true},
        {"granted on asking", LocationPermission::denied, LocationPermission::always, true, 1, true},
        {"refused on asking", LocationPermission::denied, LocationPermission::denied, true, 1, false},
        {"denied forever is not asked", LocationPermission::deniedForever, LocationPermission::always, true, 0, false},
        {"no fix", LocationPermission::always, LocationPermission::always, false, 0, false},
    };
    for (const Case& c : cases) {
        FakeGeolocation location;
        location.permission = c.before;
        location.afterRequest = c.afterRequest;
        // The fake starts out with a fix, the coordinates checked below, so the "no fix" case has
        // to take it away.
        if (!c.hasFix) {
            location.position.reset();
        }
        WizardLocationService service(location);
        const auto position = runTask(service.currentLatLng());
        EXPECT_EQ(position.has_value(), c.position) << c.name;
        EXPECT_EQ(location.requests, c.requests) << c.name;
        if (position) {
            EXPECT_DOUBLE_EQ(position->first, 45.815);
            EXPECT_DOUBLE_EQ(position->second, 15.982);
        }
    }
}

TEST(TemplateAssets, ReadsTextsOnlyAndListsNothingWithoutAStore)
{
    // The kind is not part of the record read here, and an absent text reads as empty. A number or
    // a bool where a text belongs is refused as malformed instead of being converted.
    EXPECT_EQ(TemplateAsset::fromMap({{"url", "u"}, {"kind", "banner"}}, "a1"), (TemplateAsset{"a1", "u", ""}));
    expectMalformed("template_assets",
                    {
                        {"title", {{"title", 3}}},
                        {"thumbUrl", {{"thumbUrl", true}}},
                    },
                    [](const firestore::Map& data) { TemplateAsset::fromMap(data, "a"); });
    // A null store is a valid argument: the service then lists no assets.
    const TemplateAssetsService service(nullptr);
    EXPECT_TRUE(runTask(service.forUseCase("banner")).empty());
}
