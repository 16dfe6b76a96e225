#pragma once

#include <QDateTime>
#include <QString>

namespace merovin {

// `time` in UTC as "YYYY-MM-DDThh:mm:ssZ"; fractions of a second are dropped, not rounded.
QString rfc3339(const QDateTime& time);
QString rfc3339(qint64 epochMs);

} // namespace merovin
