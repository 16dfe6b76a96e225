/*
 * Carries a refused analytics request's code, message and status, and builds the same text for the
 * base Error and for text().
 */
#include "app/services/analytics/analytics_exception.h"

namespace merovin {

namespace {

QString textOf(const QString& code, const QString& error, int status)
{
    return QStringLiteral("AnalyticsException(") + code + QStringLiteral(", ") + QString::number(status) +
           QStringLiteral("): ") + error;
}

} // namespace

// The base is initialised before the members, so the text is built before code and error are moved
// from.
AnalyticsException::AnalyticsException(QString code, QString error, int status)
    : Error({"analytics", code.toStdString()}, textOf(code, error, status).toStdString()), code_(std::move(code)),
      error_(std::move(error)), status_(status)
{
}

QString AnalyticsException::text() const
{
    return textOf(code_, error_, status_);
}

} // namespace merovin
