#include "platform/process/line_splitter.h"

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
    pending_.append(chunk);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n', start)) {
        lines.append(decodeLine(pending_.mid(start, end - start)));
        start = end + 1;
    }
    pending_.remove(0, start);
    return lines;
}

QStringList LineSplitter::finish()
{
    QStringList lines;
    if (!pending_.isEmpty()) {
        lines.append(decodeLine(std::exchange(pending_, {})));
    }
    return lines;
}

} // namespace merovin
