/*
 * Feeds the same event streams to one decoder type cut in different ways and expects the same
 * frames each time. The table in fixtures() pairs each stream with its frames; the helpers differ
 * only in where they cut, and both append what finish() returns after the last feed. Separate
 * tests cover a CR LF pair cut between chunks and the error flag for bytes that are not UTF-8.
 */
#include "platform/http/sse_decoder.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// Needs 0 <= split <= stream.size(). The error check also shows that a character cut between the
// two chunks does not count as broken UTF-8.
QStringList decodeInTwo(const QByteArray& stream, qsizetype split)
{
    SseDecoder decoder;
    QStringList frames = decoder.feed(QByteArrayView(stream).first(split));
    frames += decoder.feed(QByteArrayView(stream).sliced(split));
    frames += decoder.finish();
    EXPECT_FALSE(decoder.hasError());
    return frames;
}

QStringList decodeByteByByte(const QByteArray& stream)
{
    SseDecoder decoder;
    QStringList frames;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        frames += decoder.feed(QByteArrayView(stream).sliced(i, 1));
    }
    frames += decoder.finish();
    return frames;
}

struct Fixture {
    const char* name;
    QByteArray stream;
    QStringList frames;
};

const QList<Fixture>& fixtures()
{
    // In "mixed ends" the three data lines end in CR LF, CR and LF, and the last CR LF is the
    // blank line, so one frame comes out with its values joined by LF.
    static const QList<Fixture> table = {
        {"lf", "data: {\"a\":1}\n\ndata: two\n\n", {"{\"a\":1}", "two"}},
        {"crlf", "data: one\r\n\r\ndata: two\r\n\r\n", {"one", "two"}},
        {"lone cr", "data: one\r\rdata: two\r\r", {"one", "two"}},
        {"mixed ends", "data: a\r\ndata: b\rdata: c\n\r\n", {"a\nb\nc"}},
        {"bom and other lines",
         "\xEF\xBB\xBF"
         "data: first\n\nevent: progress\nid: 7\nretry: 10\n: comment\n"
         "data:second\n\n",
         {"first", "second"}},
        {"leading white space of values", "data: \t\xC2\xA0\xE2\x80\x83\xEF\xBB\xBFvalue  \n\n", {"value  "}},
        {"only data lines count", "Data: no\ndata : no\ndatum\n\ndata:yes\n\n", {"yes"}},
        {"blank lines without data", "\n\n\r\n\rdata: x\n\n\n\n", {"x"}},
        {"empty data value", "data:\n\n", {""}},
        {"last frame without blank line", "data: a\n\ndata: tail", {"a", "tail"}},
        {"last frame ended by one line end", "data: a\ndata: b\r", {"a\nb"}},
        {"multibyte text", "data: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x9F\n\n", {QStringLiteral(u"café € 🎟")}},
    };
    return table;
}

TEST(SseDecoder, GivesTheSameFramesAtEverySplitPoint)
{
    for (const Fixture& fixture : fixtures()) {
        // The upper bound is included: split 0 gives an empty first chunk and split size() an
        // empty second one.
        for (qsizetype split = 0; split <= fixture.stream.size(); ++split) {
            EXPECT_EQ(decodeInTwo(fixture.stream, split), fixture.frames) << fixture.name << " split at " << split;
        }
        EXPECT_EQ(decodeByteByByte(fixture.stream), fixture.frames) << fixture.name << " byte by byte";
    }
}

TEST(SseDecoder, CrAtTheEndOfAChunkAndLfAtTheStartOfTheNextAreOneLineEnd)
{
    SseDecoder decoder;
    EXPECT_TRUE(decoder.feed("data: a\r").isEmpty());
    // Were the LF a second line end, this would end the frame.
    EXPECT_TRUE(decoder.feed("\ndata: b\r").isEmpty());
    // The first LF completes the CR of the chunk before; the CR LF after it is the blank line that
    // ends the frame.
    EXPECT_EQ(decoder.feed("\n\r\n"), QStringList{"a\nb"});
}

TEST(SseDecoder, ReportsBytesThatAreNotUtf8)
{
    SseDecoder broken;
    broken.feed("data: \xFF\xFE\n\n");
    EXPECT_TRUE(broken.hasError());

    SseDecoder cutOff;
    // E2 82 are the first two of the three bytes of the euro sign. More bytes could still follow,
    // so the error is read after finish() has ended the stream.
    cutOff.feed("data: \xE2\x82");
    cutOff.finish();
    EXPECT_TRUE(cutOff.hasError());
}

} // namespace
} // namespace merovin
