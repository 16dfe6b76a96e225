#include "platform/process/line_splitter.h"

#include <utility>

namespace merovin {

namespace {

QString decodeLine(QByteArray line)
{
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return QString::fromUtf8(line);
}

} // namespace

QStringList LineSplitter::feed(const QByteArray& chunk)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < chunk.size()) {
        const qsizetype end = chunk.indexOf('\n', start);
        const qsizetype stop = end < 0 ? chunk.size() : end;
        if (!skipping_) {
            if (limit_ > 0 && pending_.size() + (stop - start) > limit_) {
                pending_.clear();
                ++refused_;
                skipping_ = true;
            } else {
                pending_.append(chunk.constData() + start, stop - start);
            }
        }
        if (end < 0) {
            break;
        }
        if (!std::exchange(skipping_, false)) {
            lines.append(decodeLine(std::exchange(pending_, {})));
        }
        start = end + 1;
    }
    return lines;
}

QStringList LineSplitter::finish()
{
    QStringList lines;
    if (!std::exchange(skipping_, false) && !pending_.isEmpty()) {
        lines.append(decodeLine(std::exchange(pending_, {})));
    }
    pending_.clear();
    return lines;
}

} // namespace merovin
