#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace merovin {

class AppLocalizations;
class UrlLauncher;

// The address of the maker's support mail box (a setting of the build: MEROVIN_SUPPORT_EMAIL).
QString aiReportAddress();

// "mailto:<support>?subject=...&body=..." with the report's subject and body (version and time filled in),
// each encoded as a URI component.
QUrl aiReportMailto(const AppLocalizations& texts, const QString& version, const QDateTime& time);

// Hands the report to the mail program; when none takes it, or the launcher fails, only the app log hears.
void openAiReportMail(const AppLocalizations& texts, UrlLauncher& launcher, const QDateTime& time);

} // namespace merovin
