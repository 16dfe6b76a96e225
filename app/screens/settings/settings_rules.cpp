#include "app/screens/settings/settings_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/models/template_scope.h"

#include <QSet>

namespace merovin {

int repeatTapWindowOption(std::optional<qint64> stored)
{
    if (stored && (*stored == 15 || *stored == 30 || *stored == 60 || *stored == 120)) {
        return static_cast<int>(*stored);
    }
    return 30;
}

bool showEmployeesRow(const std::optional<QString>& templateType)
{
    return templateType != QStringLiteral("loyalty");
}

int activeTemplateCount(const QStringList& activeIds, const TemplateList& templates)
{
    int count = 0;
    for (const QString& id : activeIds) {
        if (templateWithId(templates, id)) {
            ++count;
        }
    }
    return count;
}

bool showStampOnEveryTapToggle(const QStringList& templateTypes)
{
    return templateTypes.contains(QStringLiteral("loyalty"));
}

std::optional<QString> appleSlotsWarningText(const AppLocalizations& texts, const QStringList& skippedIds,
                                             bool readerConnected, const QStringList& readerOrder,
                                             const QStringList& slotIds, const TemplateList& templates)
{
    if (!readerConnected || skippedIds.isEmpty()) {
        return std::nullopt;
    }
    const QString base = texts::readerAppleSlotsExcluded(texts, readerTemplateNames(skippedIds, templates));
    QStringList top;
    for (const TemplateRecord& record : sortTemplatesByReaderOrder(templates, readerOrder)) {
        if (const auto id = templateIdOf(record)) {
            top.append(*id);
            if (top.size() == 2) {
                break;
            }
        }
    }
    const QSet<QString> distinct(top.begin(), top.end());
    const QSet<QString> slotSet(slotIds.begin(), slotIds.end());
    bool match = distinct.size() == slotIds.size();
    for (const QString& id : distinct) {
        match = match && slotSet.contains(id);
    }
    if (match) {
        return base;
    }
    return base + QLatin1Char(' ') + texts::readerAppleSlotsActiveFirst(texts);
}

CardReaderRowView cardReaderRowView(const AppLocalizations& texts, bool connected, const QString& displayName,
                                    const std::optional<QString>& appleSlotsWarning)
{
    if (!connected) {
        return {CardReaderRowLabel::notConnected, CardReaderDotTone::muted, texts::notConnected(texts)};
    }
    if (appleSlotsWarning) {
        return {CardReaderRowLabel::appleSlotsWarning, CardReaderDotTone::warning, *appleSlotsWarning};
    }
    const QString name = displayName.trimmed();
    return {CardReaderRowLabel::connected, CardReaderDotTone::success,
            name.isEmpty() ? texts::connected(texts) : texts::connected(texts) + QStringLiteral(" · ") + name};
}

QString installedVersionText(const QString& version, const QString& buildNumber)
{
    if (buildNumber.isEmpty()) {
        return version;
    }
    return version + QStringLiteral(" (") + buildNumber + QLatin1Char(')');
}

} // namespace merovin
