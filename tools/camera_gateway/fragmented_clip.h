#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

namespace merovin::camera_gateway {

// A fragmented MP4 split into its header (ftyp + moov) and its fragments (moof + mdat), which it hands out
// endlessly: the n-th fragment served from any starting one carries decode times continuing from zero and
// sequence number n + 1, so a loop plays as one unbroken stream.
class FragmentedClip {
public:
    // None when `bytes` is not a fragmented MP4 with at least one fragment.
    static std::optional<FragmentedClip> parse(QByteArray bytes);

    QByteArray header() const { return header_; }
    int fragmentCount() const { return static_cast<int>(fragments_.size()); }
    // The `served`-th fragment (0-based) of a stream that began at fragment `first`.
    QByteArray fragment(int first, qint64 served) const;

private:
    struct DecodeTime {
        quint32 track = 0;
        qsizetype offset = 0; // of the value inside the fragment
        bool wide = false;
        quint64 value = 0;
    };
    struct Fragment {
        QByteArray bytes;
        qsizetype sequenceOffset = -1;
        QList<DecodeTime> times;
    };

    quint64 timeOf(const Fragment& fragment, quint32 track) const;

    QByteArray header_;
    QList<Fragment> fragments_;
    QHash<quint32, quint64> loopLength_; // per track, in its own timescale
};

} // namespace merovin::camera_gateway
