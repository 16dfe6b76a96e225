#include "tools/camera_gateway/fragmented_clip.h"

#include <QtEndian>

namespace merovin::camera_gateway {
namespace {

struct Box {
    QByteArray type;
    qsizetype start = 0;   // of the box
    qsizetype content = 0; // after its header
    qsizetype end = 0;
};

// The boxes lying in [from, to) of `bytes`; stops at the first malformed one.
QList<Box> boxesIn(const QByteArray& bytes, qsizetype from, qsizetype to)
{
    QList<Box> boxes;
    qsizetype at = from;
    while (at + 8 <= to) {
        const auto* head = reinterpret_cast<const uchar*>(bytes.constData() + at);
        quint64 size = qFromBigEndian<quint32>(head);
        qsizetype headerSize = 8;
        if (size == 1 && at + 16 <= to) {
            size = qFromBigEndian<quint64>(head + 8);
            headerSize = 16;
        } else if (size == 0) {
            size = static_cast<quint64>(to - at);
        }
        if (size < static_cast<quint64>(headerSize) || size > static_cast<quint64>(to - at)) {
            break;
        }
        boxes.append({bytes.mid(at + 4, 4), at, at + headerSize, at + static_cast<qsizetype>(size)});
        at += static_cast<qsizetype>(size);
    }
    return boxes;
}

std::optional<Box> child(const QByteArray& bytes, const Box& parent, const char* type)
{
    for (const Box& box : boxesIn(bytes, parent.content, parent.end)) {
        if (box.type == type) {
            return box;
        }
    }
    return std::nullopt;
}

quint32 read32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// Track id -> timescale, from moov/trak/{tkhd, mdia/mdhd}.
QHash<quint32, quint32> timescales(const QByteArray& bytes, const Box& moov)
{
    QHash<quint32, quint32> scales;
    for (const Box& trak : boxesIn(bytes, moov.content, moov.end)) {
        if (trak.type != "trak") {
            continue;
        }
        const std::optional<Box> tkhd = child(bytes, trak, "tkhd");
        const std::optional<Box> mdia = child(bytes, trak, "mdia");
        const std::optional<Box> mdhd = mdia ? child(bytes, *mdia, "mdhd") : std::nullopt;
        if (!tkhd || !mdhd || tkhd->end - tkhd->content < 24 || mdhd->end - mdhd->content < 24) {
            continue;
        }
        const bool tkhdWide = bytes.at(tkhd->content) == 1;
        const bool mdhdWide = bytes.at(mdhd->content) == 1;
        const quint32 track = read32(bytes, tkhd->content + (tkhdWide ? 20 : 12));
        scales.insert(track, read32(bytes, mdhd->content + (mdhdWide ? 20 : 12)));
    }
    return scales;
}

} // namespace

std::optional<FragmentedClip> FragmentedClip::parse(QByteArray bytes)
{
    FragmentedClip clip;
    QHash<quint32, quint32> scales;
    const QList<Box> top = boxesIn(bytes, 0, bytes.size());
    for (qsizetype i = 0; i < top.size(); ++i) {
        const Box& box = top.at(i);
        if (box.type == "ftyp" || box.type == "moov") {
            clip.header_ += bytes.mid(box.start, box.end - box.start);
            if (box.type == "moov") {
                scales = timescales(bytes, box);
            }
            continue;
        }
        if (box.type != "moof" || i + 1 >= top.size() || top.at(i + 1).type != "mdat") {
            continue;
        }
        const Box& mdat = top.at(i + 1);
        Fragment fragment;
        fragment.bytes = bytes.mid(box.start, mdat.end - box.start);
        const qsizetype base = box.start;
        if (const std::optional<Box> mfhd = child(bytes, box, "mfhd")) {
            fragment.sequenceOffset = mfhd->content + 4 - base;
        }
        for (const Box& traf : boxesIn(bytes, box.content, box.end)) {
            const std::optional<Box> tfhd = traf.type == "traf" ? child(bytes, traf, "tfhd") : std::nullopt;
            const std::optional<Box> tfdt = tfhd ? child(bytes, traf, "tfdt") : std::nullopt;
            if (!tfdt || tfdt->end - tfdt->content < 8) {
                continue;
            }
            DecodeTime time;
            time.track = read32(bytes, tfhd->content + 4);
            time.wide = bytes.at(tfdt->content) == 1 && tfdt->end - tfdt->content >= 12;
            time.offset = tfdt->content + 4 - base;
            const auto* value = reinterpret_cast<const uchar*>(bytes.constData() + tfdt->content + 4);
            time.value = time.wide ? qFromBigEndian<quint64>(value) : qFromBigEndian<quint32>(value);
            fragment.times.append(time);
        }
        clip.fragments_.append(std::move(fragment));
        ++i;
    }
    if (clip.header_.isEmpty() || clip.fragments_.isEmpty()) {
        return std::nullopt;
    }
    // Every fragment holds one second, so a loop lasts as many seconds as there are fragments.
    for (auto it = scales.cbegin(); it != scales.cend(); ++it) {
        clip.loopLength_.insert(it.key(), static_cast<quint64>(it.value()) * clip.fragments_.size());
    }
    return clip;
}

quint64 FragmentedClip::timeOf(const Fragment& fragment, quint32 track) const
{
    for (const DecodeTime& time : fragment.times) {
        if (time.track == track) {
            return time.value;
        }
    }
    return 0;
}

QByteArray FragmentedClip::fragment(int first, qint64 served) const
{
    const qint64 count = fragments_.size();
    const qint64 position = (first % count + count) % count + served;
    const Fragment& source = fragments_.at(static_cast<qsizetype>(position % count));
    const Fragment& start = fragments_.at(static_cast<qsizetype>((first % count + count) % count));
    const quint64 loops = static_cast<quint64>(position / count);
    QByteArray bytes = source.bytes;
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    if (source.sequenceOffset >= 0) {
        qToBigEndian<quint32>(static_cast<quint32>(served + 1), data + source.sequenceOffset);
    }
    for (const DecodeTime& time : source.times) {
        const quint64 value = time.value + loops * loopLength_.value(time.track) - timeOf(start, time.track);
        if (time.wide) {
            qToBigEndian<quint64>(value, data + time.offset);
        } else {
            qToBigEndian<quint32>(static_cast<quint32>(value), data + time.offset);
        }
    }
    return bytes;
}

} // namespace merovin::camera_gateway
