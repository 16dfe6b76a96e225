/*
 * Builds the AI content report as a mailto link and passes it to the launcher. The subject and
 * body are encoded before they are joined, so the finished string is already a valid encoded URL.
 */
#include "app/screens/template_designer/ai/ai_report_mail.h"

#include "app/config/build_info.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/report_texts.h"
#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "platform/os/url_launcher.h"

#ifndef MEROVIN_SUPPORT_EMAIL
#define MEROVIN_SUPPORT_EMAIL "support@merovin.app"
#endif

namespace merovin {

namespace {

// Letters, digits and - _ . ! ~ * ' ( ) stay; every other byte of the UTF-8 text is percent-encoded.
QByteArray uriComponent(const QString& text)
{
    // The second argument adds to what Qt already leaves bare. "&" becomes %26 and a space %20, so
    // text in the subject cannot start another query field.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()"));
}

} // namespace

QString aiReportAddress()
{
    return QStringLiteral(MEROVIN_SUPPORT_EMAIL);
}

QUrl aiReportMailto(const AppLocalizations& texts, const QString& version, const QDateTime& time)
{
    const QByteArray query = "subject=" + uriComponent(texts::reportAiContentEmailSubject(texts)) + "&body=" +
                             uriComponent(texts::reportAiContentEmailBody(texts, version, log_format::timestamp(time)));
    // The string is parsed as already encoded; StrictMode accepts only valid URL text instead of
    // repairing it.
    return QUrl::fromEncoded("mailto:" + aiReportAddress().toUtf8() + '?' + query, QUrl::StrictMode);
}

void openAiReportMail(const AppLocalizations& texts, UrlLauncher& launcher, const QDateTime& time)
{
    try {
        if (!launcher.open(aiReportMailto(texts, BuildInfo::version(), time))) {
            qCWarning(lcAi).noquote() << "No app opened the AI content report email";
        }
    } catch (const std::exception& error) {
        qCWarning(lcAi).noquote() << "Could not open the AI content report email:" << QString::fromUtf8(error.what());
    }
}

} // namespace merovin
