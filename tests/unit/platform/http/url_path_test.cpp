/*
 * Checks that text put into a URL path or query comes back unchanged and cannot alter the URL's
 * structure. Segments are encoded, compared with the exact bytes and decoded again; composeUrl is
 * checked on the whole encoded URL. The decoders are also run alone on empty, doubled and escaped
 * parts.
 */
#include "platform/http/http_client.h"
#include "platform/http/url_path.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(UrlPath, EncodesEverySegmentSoThatItStaysOneSegment)
{
    struct Case {
        QString segment;
        QByteArray encoded;
    };
    // The segments "." and ".." are escaped although a dot is a legal character, because URL
    // handling resolves them as steps in the path. "..." has no such meaning and stays plain.
    // "%2F" becomes "%252F", so that decoding once gives back the text and not a slash.
    const Case cases[] = {
        {"abc-DEF_0.9~", "abc-DEF_0.9~"},
        {"a/b", "a%2Fb"},
        {"a?b#c", "a%3Fb%23c"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"...", "..."},
        {"../x", "..%2Fx"},
        {"a b+c", "a%20b%2Bc"},
        {"%2F", "%252F"},
        {"a;b=c&d:e@f", "a%3Bb=c&d:e@f"},
        {"(default)", "(default)"},
        {"x\\y\"z<>`{}|^[]", "x%5Cy%22z%3C%3E%60%7B%7D%7C%5E%5B%5D"},
        {QStringLiteral(u"café"), "caf%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodePathSegment(c.segment), c.encoded) << c.segment.toStdString();
        // For the empty segment this is "/x/", which must decode to "x" and an empty string: the
        // closing slash counts as the start of one more segment.
        const QStringList decoded = decodePathSegments("/x/" + c.encoded);
        EXPECT_EQ(decoded, (QStringList{"x", c.segment})) << c.segment.toStdString();
    }
}

TEST(UrlPath, ComposesBaseUrlSegmentsAndQuery)
{
    const QUrl base(QStringLiteral("http://127.0.0.1:8080/v1/projects/p1/"));
    // The base already ends in a slash, and exactly one slash stands before "users".
    const QUrl url = HttpClient::composeUrl(base, {"users", "../../admin", "a/b?c#d"},
                                            {{"pageSize", "10"}, {"filter", "a b&c=d+e"}});
    EXPECT_EQ(url.toEncoded(), "http://127.0.0.1:8080/v1/projects/p1/users/..%2F..%2Fadmin/a%2Fb%3Fc%23d"
                               "?pageSize=10&filter=a%20b%26c%3Dd%2Be");
    // With no segments and no query the base stays as it is, with no slash or question mark added.
    EXPECT_EQ(HttpClient::composeUrl(QUrl("http://127.0.0.1:1/base"), {}).toEncoded(), "http://127.0.0.1:1/base");
}

TEST(UrlPath, FindsDotSegmentsPlainOrEncoded)
{
    for (const QByteArray path : {"/a/../b", "/a/.", "/%2E%2E/x", "/a/%2e", "/.%2E/", "/%2E./"}) {
        EXPECT_TRUE(hasDotSegment(path)) << path.toStdString();
    }
    // "/%252E%252E" decodes once to the text "%2E%2E", which is not a dot segment. Dots beside
    // other characters, as in "a..b", do not count either.
    for (const QByteArray path : {"/a/b", "/.../x", "/a..b/c.", "/%252E%252E", "/"}) {
        EXPECT_FALSE(hasDotSegment(path)) << path.toStdString();
    }
}

TEST(UrlPath, SplitsAndDecodesPathsAndQueries)
{
    EXPECT_EQ(decodePathSegments("/"), QStringList());
    EXPECT_EQ(decodePathSegments("/a//b/"), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(decodePathSegments("/v1/a%2Fb/%2E%2E"), (QStringList{"v1", "a/b", ".."}));

    // A plus is a space and %2B a plus. "flag" has no equals sign and gets an empty value, the
    // empty item between the two ampersands is dropped, and only the first equals sign splits, so
    // the value of "c" keeps its last one.
    const QueryItems items = decodeQueryItems("a=1&b=x+y%2Bz&flag&&c=%C3%A9=");
    const QueryItems expected = {{"a", "1"}, {"b", "x y+z"}, {"flag", ""}, {"c", QStringLiteral(u"é=")}};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(encodeFormBody({{"state", "a b+c"}, {"x", "&"}}), "state=a+b%2Bc&x=%26");
    EXPECT_EQ(decodeQueryItems(encodeFormBody({{"k", "a b+c&="}})), (QueryItems{{"k", "a b+c&="}}));
}

} // namespace
} // namespace merovin
