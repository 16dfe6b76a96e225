/*
 * Hand-built HTTP answers go through the campaign API's decoder, and the tests check the items,
 * refusals and failure texts that come out. Decoding comes first: it either returns JSON for the
 * item reader or throws an exception holding the status and the server's words. No request is
 * sent, since the answers are made in memory. Two further tests check how audience clauses become
 * count filters and how a status gets its label and colour.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_failure.h"
#include "app/services/campaigns/audience_count.h"
#include "app/services/campaigns/campaign_api.h"
#include "app/services/campaigns/campaign_api_error.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

HttpResponse answer(int status, const char* body)
{
    HttpResponse response;
    response.status = status;
    response.body = QByteArray(body);
    return response;
}

// Turns a throw into a value so that a test can inspect it. Another exception type is not caught
// here and would fail the calling test.
std::optional<CampaignApiException> refusalOf(const HttpResponse& response)
{
    try {
        CampaignApi::decodeChecked(response);
    } catch (const CampaignApiException& refused) {
        return refused;
    }
    return std::nullopt;
}

TEST(CampaignApiAnswers, ListsOnlyObjectsWithATextId)
{
    const Json body = CampaignApi::decodeChecked(
        answer(200, R"({"campaigns":[{"id":7,"name":"a"},"bare",{"id":"c1","name":"b"},null]})"));
    const std::vector<CampaignItem> items = CampaignApi::itemsOf(body);
    // Has to be an ASSERT, because the next lines index the first item. The numeric id 7, the bare
    // string and the null are all skipped.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, QStringLiteral("c1"));
    EXPECT_EQ(items[0].data["name"], "b");
    // A 200 whose body is not JSON, or whose list is an object, reads as empty instead of
    // throwing.
    EXPECT_TRUE(CampaignApi::itemsOf(CampaignApi::decodeChecked(answer(200, "not json"))).empty());
    EXPECT_TRUE(CampaignApi::itemsOf(CampaignApi::decodeChecked(answer(200, R"({"campaigns":{}})"))).empty());
}

TEST(CampaignApiAnswers, RefusalsCarryTheServersWords)
{
    // Three spaces count as no message, so the text prints null for it while the 404 survives.
    const std::optional<CampaignApiException> blank = refusalOf(answer(404, R"({"error":"   "})"));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->status(), 404);
    EXPECT_FALSE(blank->message());
    EXPECT_EQ(blank->text(), QStringLiteral("CampaignApiException(404, reason: null, message: null)"));
    const std::optional<CampaignApiException> both =
        refusalOf(answer(403, R"({"error":" Not yours ","reason":"missing_permission"})"));
    ASSERT_TRUE(both);
    // Blankness is judged on the content, but a real message keeps its outer spaces.
    EXPECT_EQ(both->message(), QStringLiteral(" Not yours "));
    EXPECT_EQ(both->reason(), QStringLiteral("missing_permission"));
    const std::optional<CampaignApiException> html = refusalOf(answer(502, "<html>"));
    ASSERT_TRUE(html);
    EXPECT_FALSE(html->reason());
    EXPECT_FALSE(refusalOf(answer(204, "")));
}

TEST(CampaignApiAnswers, FailuresShowTheDetailOrTheStatus)
{
    const CampaignFailure bare =
        CampaignFailure::from(std::make_exception_ptr(CampaignApiException(500, std::nullopt)), QStringLiteral("F"));
    EXPECT_EQ(bare.text, QStringLiteral("F"));
    EXPECT_EQ(bare.detail, QStringLiteral("HTTP 500"));
    // A message wins over the status, so the detail is not "HTTP 201".
    const CampaignFailure told = CampaignFailure::from(
        std::make_exception_ptr(CampaignApiException(201, QStringLiteral("Create returned no campaign id"))),
        QStringLiteral("F"));
    EXPECT_EQ(told.detail, QStringLiteral("Create returned no campaign id"));
    // An exception of a foreign type yields no detail, so "socket" does not reach it.
    const CampaignFailure other =
        CampaignFailure::from(std::make_exception_ptr(std::runtime_error("socket")), QStringLiteral("F"));
    EXPECT_FALSE(other.detail);
}

TEST(CampaignAudienceCount, FiltersOnlyWhatTheStoreCanCount)
{
    const AudienceClauses clauses{
        Json{{"type", "all"}},
        Json{{"type", "wallet"}, {"walletType", "apple"}},
        Json{{"type", "plan"}, {"membershipPlanId", "gold"}},
        Json{{"type", "points"}, {"op", "gt"}, {"value", 50}},
        Json{{"type", "points"}, {"op", "lte"}, {"value", 9}},
        Json{{"type", "points"}, {"op", "neq"}, {"value", 0}},
        Json{{"type", "points"}, {"value", 3}},
        Json{{"type", "field"}, {"field", "pointsBalance"}, {"op", "gt"}, {"value", 1}},
        Json{{"type", "signup_window"}, {"days", 3}},
    };
    // Six of the nine clauses survive, in their original order. A points clause without an op
    // becomes "==", while the same pointsBalance test written as a field clause is dropped.
    const std::vector<AudienceCountFilter> expected{
        {"walletType", "==", "apple"}, {"membershipPlanId", "==", "gold"}, {"pointsBalance", ">", 50},
        {"pointsBalance", "<=", 9},    {"pointsBalance", "!=", 0},         {"pointsBalance", "==", 3},
    };
    EXPECT_EQ(audienceCountFilters(clauses), expected);
}

TEST(CampaignStatusPill, NamesEveryStatusInItsColour)
{
    const auto en = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        const char* status;
        const char* label;
        QRgb colour;
    };
    // "sending" has no entry of its own and falls back to the draft label and colour.
    for (const Case& c : {Case{"active", "Active", 0xFFE6965A}, Case{"paused", "Paused", 0xFFC4CDD5},
                          Case{"archived", "Archived", 0xFF637381}, Case{"sending", "Draft", 0xFF919EAB},
                          Case{"draft", "Draft", 0xFF919EAB}}) {
        EXPECT_EQ(campaignStatusLabel(*en, QString::fromLatin1(c.status)).toStdString(), c.label);
        EXPECT_EQ(campaignStatusColor(QString::fromLatin1(c.status)).rgba(), c.colour) << c.status;
    }
}

} // namespace
} // namespace merovin
