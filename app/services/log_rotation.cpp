#include "app/services/log_rotation.h"

#include <QFile>

namespace merovin::log_rotation {

namespace {

QString beforeExtension(const QString& path, const QString& suffix)
{
    const auto separator = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const auto dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= separator + 1) {
        return path + suffix;
    }
    return path.left(dot) + suffix + path.mid(dot);
}

bool moveIntoChain(const QString& parked, const QString& path)
{
    const QString second = rotatedLogPath(path, 2);
    const QString first = rotatedLogPath(path, 1);
    if (QFile::exists(second)) {
        QFile::remove(second);
    }
    if (QFile::exists(first)) {
        QFile::rename(first, second);
    }
    return QFile::rename(parked, first);
}

} // namespace

QString rotatedLogPath(const QString& path, int n)
{
    return n == 0 ? path : beforeExtension(path, QStringLiteral(".%1").arg(n));
}

QString parkedLogPath(const QString& path)
{
    return beforeExtension(path, QStringLiteral(".rotating"));
}

bool rotateLogFile(const QString& path)
{
    if (!QFile::exists(path)) {
        return true;
    }
    const QString parked = parkedLogPath(path);
    if (QFile::exists(parked) && !moveIntoChain(parked, path)) {
        return false;
    }
    if (!QFile::rename(path, parked)) {
        return false;
    }
    moveIntoChain(parked, path);
    return true;
}

} // namespace merovin::log_rotation
