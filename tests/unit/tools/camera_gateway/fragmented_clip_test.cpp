/*
 * Parses a fragmented MP4 and checks the fragments it serves from several starting points, as well
 * as what it refuses to parse. The helpers find a box by searching for its four-letter name and
 * read big-endian numbers at fixed distances behind it, so the checks do not rely on the parser
 * under test.
 */
#include "tools/camera_gateway/fragmented_clip.h"

#include <QFile>
#include <QMap>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace merovin::camera_gateway;

namespace {

QByteArray buildClip()
{
    QFile file(qEnvironmentVariable("MEROVIN_BIN_DIR") + QStringLiteral("/camera_clips/entrance-sd.mp4"));
    // A clip that cannot be opened becomes an empty array, which the parser refuses, so the test
    // stops at its first assertion.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 be32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// Track id -> decode time of every traf in `fragment` (each tfhd is followed by its tfdt).
QMap<quint32, quint64> decodeTimes(const QByteArray& fragment)
{
    QMap<quint32, quint64> times;
    qsizetype at = 0;
    while ((at = fragment.indexOf("tfhd", at)) >= 0) {
        // The name takes 4 bytes, then version and flags another 4, so the track id starts 8 bytes
        // after the name.
        const quint32 track = be32(fragment, at + 8);
        const qsizetype tfdt = fragment.indexOf("tfdt", at);
        // The version byte follows the name: version 1 stores a 64-bit time, version 0 a 32-bit
        // one.
        const bool wide = fragment.at(tfdt + 4) == 1;
        times[track] = wide ? qFromBigEndian<quint64>(reinterpret_cast<const uchar*>(fragment.constData() + tfdt + 8))
                            : be32(fragment, tfdt + 8);
        // Going on from here passes the tfhd just read; otherwise the search would find it again
        // without end.
        at = tfdt;
    }
    return times;
}

quint32 sequenceOf(const QByteArray& fragment)
{
    return be32(fragment, fragment.indexOf("mfhd") + 8);
}

} // namespace

TEST(FragmentedClip, ServesFragmentsFromAnyStartWithTimesFromZeroThatKeepRisingAcrossLoops)
{
    const std::optional<FragmentedClip> clip = FragmentedClip::parse(buildClip());
    ASSERT_TRUE(clip.has_value());
    ASSERT_EQ(clip->fragmentCount(), 8);
    EXPECT_TRUE(clip->header().startsWith(QByteArray("\0\0\0", 3)));
    EXPECT_TRUE(clip->header().contains("moov"));

    // The clip has 8 fragments, so 11 is a start past the end that must work too.
    for (const int first : {0, 3, 7, 11}) {
        SCOPED_TRACE(first);
        QMap<quint32, quint64> previous = decodeTimes(clip->fragment(first, 0));
        ASSERT_EQ(previous.size(), 2);
        for (const quint64 time : previous) {
            EXPECT_EQ(time, 0u);
        }
        EXPECT_EQ(sequenceOf(clip->fragment(first, 0)), 1u);
        // Twenty fragments in all run through the 8 more than twice, so a time that restarted with
        // the clip would fail the comparison below.
        for (qint64 served = 1; served < 20; ++served) {
            const QByteArray bytes = clip->fragment(first, served);
            const QMap<quint32, quint64> times = decodeTimes(bytes);
            EXPECT_EQ(sequenceOf(bytes), static_cast<quint32>(served + 1));
            for (auto it = times.cbegin(); it != times.cend(); ++it) {
                EXPECT_GT(it.value(), previous.value(it.key())) << "track " << it.key() << " at " << served;
            }
            previous = times;
        }
    }
}

TEST(FragmentedClip, RefusesWhatIsNotAFragmentedMp4)
{
    const QByteArray whole = buildClip();
    // A box begins with its 4-byte size, ahead of the name, so the cut leaves whole boxes and no
    // fragment.
    const QByteArray headerOnly = whole.left(whole.indexOf("moof") - 4);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a video at all"), headerOnly}) {
        EXPECT_FALSE(FragmentedClip::parse(bytes).has_value());
    }
}
