#include "platform/firebase/firestore/structured_query.h"

#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/json.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace merovin;
using namespace merovin::firestore;

TEST(WireFormat, EveryTypeBothWays)
{
    struct Case {
        Value value;
        const char* wire;
    };
    const Case cases[] = {
        {nullptr, R"({"nullValue":null})"},
        {true, R"({"booleanValue":true})"},
        {30, R"({"integerValue":"30"})"},
        {int64_t{-9223372036854775807LL - 1}, R"({"integerValue":"-9223372036854775808"})"},
        {30.0, R"({"doubleValue":30.0})"},
        {0.5, R"({"doubleValue":0.5})"},
        {std::numeric_limits<double>::infinity(), R"({"doubleValue":"Infinity"})"},
        {-std::numeric_limits<double>::infinity(), R"({"doubleValue":"-Infinity"})"},
        {Timestamp{1709210096, 123456789}, R"({"timestampValue":"2024-02-29T12:34:56.123456789Z"})"},
        {"héllo", R"({"stringValue":"héllo"})"},
        {Bytes{std::string("\x00\xff", 2)}, R"({"bytesValue":"AP8="})"},
        {Reference{"projects/p/databases/(default)/documents/c/d"},
         R"({"referenceValue":"projects/p/databases/(default)/documents/c/d"})"},
        {GeoPoint{48.5, -2.25}, R"({"geoPointValue":{"latitude":48.5,"longitude":-2.25}})"},
        {Array{}, R"({"arrayValue":{}})"},
        {Array{1, "a"}, R"({"arrayValue":{"values":[{"integerValue":"1"},{"stringValue":"a"}]}})"},
        {Map{}, R"({"mapValue":{}})"},
        {Map{{"z", 1}, {"a", Map{{"y", false}}}},
         R"({"mapValue":{"fields":{"z":{"integerValue":"1"},"a":{"mapValue":{"fields":{"y":{"booleanValue":false}}}}}}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeValue(c.value).dump(), c.wire);
        EXPECT_EQ(decodeValue(Json::parse(c.wire)), c.value) << c.wire;
    }
    const Value nan = decodeValue(Json::parse(R"({"doubleValue":"NaN"})"));
    ASSERT_TRUE(nan.isDouble());
    EXPECT_TRUE(std::isnan(nan.asDouble()));
    EXPECT_EQ(encodeValue(nan).dump(), R"({"doubleValue":"NaN"})");
}

TEST(WireFormat, AcceptsLenientServerFormsAndRefusesMalformedOnes)
{
    EXPECT_EQ(decodeValue(Json::parse(R"({"doubleValue":3})")), Value(3.0));
    EXPECT_EQ(decodeValue(Json::parse(R"({"integerValue":3})")), Value(3));
    EXPECT_EQ(decodeValue(Json::parse(R"({"timestampValue":"2024-01-01T01:00:00+01:00"})")),
              Value(Timestamp{1704067200, 0}));
    for (const char* bad : {R"({})", R"({"integerValue":"3x"})", R"({"integerValue":"99999999999999999999"})",
                            R"({"booleanValue":"yes"})", R"({"bytesValue":"@@"})", R"({"fooValue":1})",
                            R"({"nullValue":null,"booleanValue":true})", R"({"timestampValue":"yesterday"})"}) {
        EXPECT_THROW(decodeValue(Json::parse(bad)), WireFormatError) << bad;
    }
    EXPECT_THROW(encodeValue(Value::serverTimestamp()), WireFormatError);
}

TEST(WireFormat, DocumentKeepsFieldOrderAndTimes)
{
    const char* wire =
        R"({"name":"projects/p/databases/(default)/documents/c/d","fields":{"b":{"integerValue":"1"},"a":{"doubleValue":1.0}},"createTime":"2024-01-01T00:00:00.000001Z","updateTime":"2024-01-02T00:00:00Z"})";
    const Document document = decodeDocument(Json::parse(wire));
    EXPECT_EQ(document.fields.entries().front().key, "b");
    EXPECT_EQ(*document.fields.find("a"), Value(1.0));
    EXPECT_EQ(document.createTime, (Timestamp{1704067200, 1000}));
    EXPECT_EQ(encodeDocument(document).dump(), wire);
}

TEST(WireFormat, WritesBothWays)
{
    Write update;
    update.update.name = "projects/p/databases/(default)/documents/c/d";
    update.update.fields = Map{{"a", Map{{"b", 1}}}};
    update.updateMask = std::vector<FieldPath>{FieldPath::parse("a.b"), FieldPath({"x-y"})};
    update.transforms = {{FieldPath::parse("n"), FieldTransform::Kind::increment, {2}},
                         {FieldPath::parse("t"), FieldTransform::Kind::serverTimestamp, {}},
                         {FieldPath::parse("tags"), FieldTransform::Kind::arrayUnion, {"x"}},
                         {FieldPath::parse("tags"), FieldTransform::Kind::arrayRemove, {"y"}}};
    update.currentDocument.exists = true;
    const Json json = encodeWrite(update);
    EXPECT_EQ(json["updateMask"].dump(), R"({"fieldPaths":["a.b","`x-y`"]})");
    EXPECT_EQ(json["updateTransforms"][0].dump(), R"({"fieldPath":"n","increment":{"integerValue":"2"}})");
    EXPECT_EQ(json["updateTransforms"][1].dump(), R"({"fieldPath":"t","setToServerValue":"REQUEST_TIME"})");
    EXPECT_EQ(json["updateTransforms"][2].dump(),
              R"({"fieldPath":"tags","appendMissingElements":{"values":[{"stringValue":"x"}]}})");
    EXPECT_EQ(json["currentDocument"].dump(), R"({"exists":true})");
    EXPECT_EQ(decodeWrite(json), update);

    Write remove;
    remove.kind = Write::Kind::delete_;
    remove.deleteName = "projects/p/databases/(default)/documents/c/d";
    remove.currentDocument.updateTime = Timestamp{5, 6};
    EXPECT_EQ(decodeWrite(encodeWrite(remove)), remove);
    EXPECT_THROW(decodeWrite(Json::parse(R"({"currentDocument":{"exists":true}})")), WireFormatError);
}

TEST(WireFormat, StructuredQueryBothWays)
{
    StructuredQuery query;
    query.from = {{"scan_events", false}};
    Array thirty;
    for (int i = 0; i < 30; ++i) {
        thirty.push_back("p" + std::to_string(i));
    }
    query.where = Filter::composite(
        CompositeOperator::and_,
        {Filter::onField(FieldPath::parse("userId"), FieldOperator::equal, "u1"),
         Filter::onField(FieldPath::parse("passId"), FieldOperator::in, thirty),
         Filter::onField(FieldPath::parse("meta.when"), FieldOperator::greaterThanOrEqual, Timestamp{10, 0}),
         Filter::unary(FieldPath::parse("isValid"), UnaryOperator::isNotNull),
         Filter::composite(CompositeOperator::or_,
                           {Filter::onField(FieldPath::parse("tags"), FieldOperator::arrayContainsAny, Array{"a"}),
                            Filter::onField(FieldPath::parse("n"), FieldOperator::notIn, Array{1, 2})})});
    query.orderBy = {{FieldPath::parse("meta.when"), Direction::descending},
                     {FieldPath::documentId(), Direction::descending}};
    query.startAt = Cursor{{Timestamp{20, 0}}, false};
    query.endAt = Cursor{{Timestamp{10, 0}}, true};
    query.limit = 10;
    query.offset = 2;
    query.select = std::vector<FieldPath>{FieldPath::parse("userId")};
    const Json json = encodeStructuredQuery(query);
    EXPECT_EQ(json["where"]["compositeFilter"]["filters"][0].dump(),
              R"({"fieldFilter":{"field":{"fieldPath":"userId"},"op":"EQUAL","value":{"stringValue":"u1"}}})");
    EXPECT_EQ(json["where"]["compositeFilter"]["filters"][3].dump(),
              R"({"unaryFilter":{"op":"IS_NOT_NULL","field":{"fieldPath":"isValid"}}})");
    EXPECT_EQ(json["orderBy"][0].dump(), R"({"field":{"fieldPath":"meta.when"},"direction":"DESCENDING"})");
    EXPECT_EQ(json["limit"], 10);
    EXPECT_EQ(decodeStructuredQuery(json), query);
    EXPECT_EQ(validateQuery(query), std::nullopt);

    AggregationQuery aggregations{query,
                                  {{"count", 5}},
                                  {{FieldAggregation::Kind::sum, "total", FieldPath::parse("balance")},
                                   {FieldAggregation::Kind::average, "mean", FieldPath::parse("meta.visits")}}};
    const Json encoded = encodeAggregationQuery(aggregations);
    EXPECT_EQ(encoded["aggregations"][2].dump(), R"({"alias":"mean","avg":{"field":{"fieldPath":"meta.visits"}}})");
    EXPECT_EQ(decodeAggregationQuery(encoded), aggregations);
    // The service writes limit as a wrapper now and then.
    EXPECT_EQ(decodeStructuredQuery(Json::parse(R"({"from":[{"collectionId":"c"}],"limit":{"value":3}})")).limit, 3);
}

TEST(WireFormat, ValidationRefusesWhatTheServiceRefuses)
{
    StructuredQuery query;
    query.from = {{"c", false}};
    Array many(31, Value(1));
    query.where = Filter::onField(FieldPath::parse("a"), FieldOperator::in, many);
    EXPECT_TRUE(validateQuery(query));
    query.where = Filter::onField(FieldPath::parse("a"), FieldOperator::arrayContainsAny, 5);
    EXPECT_TRUE(validateQuery(query));
    query.where = Filter::composite(CompositeOperator::and_,
                                    {Filter::onField(FieldPath::parse("a"), FieldOperator::notIn, Array{1}),
                                     Filter::onField(FieldPath::parse("b"), FieldOperator::notIn, Array{1})});
    EXPECT_TRUE(validateQuery(query));
    query.where.reset();
    query.limit = -1;
    EXPECT_TRUE(validateQuery(query));
}

namespace {

// `levels` maps nested in one another, the innermost holding a string.
Json nestedMaps(int levels)
{
    Json value = {{"stringValue", "x"}};
    for (int i = 0; i < levels; ++i)
        value = {{"mapValue", {{"fields", {{"f", value}}}}}};
    return value;
}

Json nestedFilters(int levels)
{
    Json filter = {{"unaryFilter", {{"op", "IS_NULL"}, {"field", {{"fieldPath", "a"}}}}}};
    for (int i = 1; i < levels; ++i)
        filter = {{"compositeFilter", {{"op", "AND"}, {"filters", Json::array({filter})}}}};
    return filter;
}

} // namespace

TEST(WireFormat, DecodingRefusesValuesTheServiceNeverHolds)
{
    const char* refused[] = {
        R"({"nullValue": 5})",
        R"({"nullValue": "x"})",
        R"({"geoPointValue": {"latitude": 90.5, "longitude": 0}})",
        R"({"geoPointValue": {"latitude": -91, "longitude": 0}})",
        R"({"geoPointValue": {"latitude": 0, "longitude": 180.01}})",
        R"({"geoPointValue": {"latitude": "NaN", "longitude": 0}})",
        R"({"timestampValue": "0000-12-31T23:59:59Z"})",
        R"({"timestampValue": {"seconds": "253402300800"}})",
        R"({"timestampValue": {"seconds": "-62135596801"}})",
        R"({"timestampValue": {"seconds": "0", "nanos": 1000000000}})",
        R"({"timestampValue": {"seconds": "0", "nanos": 4294967296}})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(decodeValue(Json::parse(text)), WireFormatError) << text;
    }
    const char* accepted[] = {
        R"({"nullValue": null})",
        R"({"nullValue": "NULL_VALUE"})",
        R"({"geoPointValue": {"latitude": -90, "longitude": 180}})",
        R"({"timestampValue": "0001-01-01T00:00:00Z"})",
        R"({"timestampValue": "9999-12-31T23:59:59.999999999Z"})",
    };
    for (const char* text : accepted) {
        EXPECT_NO_THROW(decodeValue(Json::parse(text))) << text;
    }
}

TEST(WireFormat, NestingIsBoundedForValuesAndFilters)
{
    // A top-level field is at depth 1: 19 maps put the string at depth 20.
    EXPECT_NO_THROW(decodeFields({{"top", nestedMaps(kMaxValueDepth - 1)}}));
    EXPECT_THROW(decodeFields({{"top", nestedMaps(kMaxValueDepth)}}), WireFormatError);
    Json arrays = {{"stringValue", "x"}};
    for (int i = 0; i < kMaxValueDepth; ++i)
        arrays = {{"arrayValue", {{"values", Json::array({{{"mapValue", {{"fields", {{"f", arrays}}}}}}})}}}};
    EXPECT_THROW(decodeValue(arrays), WireFormatError);

    EXPECT_NO_THROW(decodeFilter(nestedFilters(kMaxFilterDepth)));
    EXPECT_THROW(decodeFilter(nestedFilters(kMaxFilterDepth + 1)), WireFormatError);
}

TEST(WireFormat, QueryOffsetsAndLimitsOutside32BitsAreRefusedNotTruncated)
{
    const Json from = Json::array({{{"collectionId", "c"}}});
    EXPECT_EQ(decodeStructuredQuery({{"from", from}, {"offset", 2147483647}}).offset, 2147483647);
    EXPECT_THROW(decodeStructuredQuery({{"from", from}, {"offset", 4294967297LL}}), WireFormatError);
    EXPECT_THROW(decodeStructuredQuery({{"from", from}, {"limit", "4294967297"}}), WireFormatError);
    EXPECT_THROW(decodeStructuredQuery({{"from", from}, {"limit", {{"value", -4294967295LL}}}}), WireFormatError);
}

TEST(WireFormat, OverlongFieldPathsAreRefused)
{
    std::string path = "a";
    while (path.size() < FieldPath::kMaxFieldPathBytes - 1)
        path += ".a";
    EXPECT_TRUE(FieldPath::tryParse(path));
    EXPECT_FALSE(FieldPath::tryParse(path + ".a"));
}
