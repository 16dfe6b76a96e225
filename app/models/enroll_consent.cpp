/*
 * Converts a sign-up form's agreement between one stored HTML string and the separate text and
 * links of the editor. Composing escapes the text and appends the links with fixed joining words;
 * parsing finds the anchors, strips just those joining words and unescapes the rest. The two sides
 * depend on the same wording, so a change to the labels, the " and ", the closing full stop or the
 * lead-in has to be made in both.
 */
#include "app/models/enroll_consent.h"

#include "app/models/template_wizard_rules.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace merovin {

namespace {

QString anchor(const QString& url, const char* label)
{
    // Both values go into a single arg call, so a URL holding "%2F" is left alone; with chained
    // calls its "%2" would be taken for the label's place marker.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(htmlEscaped(url), QLatin1String(label));
}

struct FoundAnchor {
    qsizetype start = 0;
    qsizetype end = 0;
    QString url;
};

} // namespace

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString htmlUnescaped(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
    plain.replace(QLatin1String("&gt;"), QLatin1String(">"));
    plain.replace(QLatin1String("&quot;"), QLatin1String("\""));
    plain.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand has to come last. "&amp;lt;" then yields the literal text "&lt;"; replaced
    // first, it would go on to become "<".
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return plain;
}

QString composeEnrollConsent(const EnrollConsentParts& parts)
{
    const QString text = parts.text.value_or(QString()).trimmed();
    QStringList links;
    // An address that normalizeWebsiteUrl gives no result for is left out, as if no link had been
    // entered.
    if (const auto privacy = normalizeWebsiteUrl(parts.privacyUrl.value_or(QString()))) {
        links << anchor(*privacy, "Privacy Policy");
    }
    if (const auto terms = normalizeWebsiteUrl(parts.termsUrl.value_or(QString()))) {
        links << anchor(*terms, "Terms of Use");
    }
    if (links.isEmpty()) {
        return htmlEscaped(text);
    }
    const QString joined = links.join(QLatin1String(" and "));
    if (text.isEmpty()) {
        return QStringLiteral("I agree to the ") + joined + '.';
    }
    return htmlEscaped(text) + ' ' + joined + '.';
}

EnrollConsentParts parseEnrollConsent(const QString& stored)
{
    static const QRegularExpression anchorPattern(QStringLiteral("<a\\s+href=\"([^\"]*)\"\\s*>([^<]*)</a>"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression joiner(QStringLiteral("^\\s+and\\s+$"));
    static const QRegularExpression closing(QStringLiteral("^\\s*\\.?\\s*$"));
    const QString text = stored.trimmed();
    EnrollConsentParts parts;
    std::vector<FoundAnchor> anchors;
    auto matches = anchorPattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString label = match.captured(2).toLower();
        const QString url = htmlUnescaped(match.captured(1));
        // The label is lower-cased before the test, and privacy is tried first, so a label naming
        // both fills the privacy link. If two anchors fill the same link, the later one wins.
        if (label.contains(QLatin1String("privacy"))) {
            parts.privacyUrl = url;
        } else if (label.contains(QLatin1String("terms"))) {
            parts.termsUrl = url;
        } else {
            if (!text.isEmpty()) {
                // Starts afresh with the whole text, which also discards links picked up from
                // earlier anchors.
                parts = {htmlUnescaped(text), std::nullopt, std::nullopt};
            }
            return parts;
        }
        anchors.push_back({match.capturedStart(), match.capturedEnd(), url});
    }
    if (anchors.empty()) {
        if (!text.isEmpty()) {
            parts.text = htmlUnescaped(text);
        }
        return parts;
    }
    // Only the writer's own joiners between the links and its closing full stop go.
    QString rest = text.left(anchors.front().start);
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        const QString between = text.mid(anchors[i - 1].end, anchors[i].start - anchors[i - 1].end);
        // A plain " and " between two links shrinks to a blank, while other wording, such as " or
        // the ", stays in the editor's text.
        rest += joiner.match(between).hasMatch() ? QStringLiteral(" ") : between;
    }
    const QString tail = text.mid(anchors.back().end);
    // A lone full stop after the last link is dropped because composing adds one again; any other
    // tail is the user's own text.
    if (!closing.match(tail).hasMatch()) {
        rest += tail;
    }
    rest = rest.trimmed();
    // The lead-in is compared without its trailing blank, as rest has been trimmed. It stands for
    // an agreement without text, so the text stays unset.
    if (!rest.isEmpty() && rest != QLatin1String("I agree to the")) {
        parts.text = htmlUnescaped(rest);
    }
    return parts;
}

} // namespace merovin
