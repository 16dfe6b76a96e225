/*
 * Gathers what the compact create form needs from a template and a member, and holds the input
 * rules of its fields. The design is parsed first, and the loyalty counters, stamp total and stamp
 * image are then read from the result. The remaining functions depend on their arguments alone.
 */
#include "app/models/compact_pass_form.h"

#include "app/models/loyalty_counters.h"
#include "app/models/loyalty_figures.h"
#include "app/models/member_record.h"

#include <QRegularExpression>

namespace merovin {

CompactPassTemplateFacts compactPassTemplateFacts(const TemplateRecord& templateRecord, const firestore::Map& member)
{
    CompactPassTemplateFacts facts;
    facts.templateId = recordText(templateRecord, "id").value_or(recordText(member, "templateId").value_or(QString()));
    const firestore::Value* pass = templateRecord.find("pass");
    if (pass != nullptr && (pass->isString() || pass->isMap())) {
        bool failed = false;
        firestore::Map design = templatePassDesign(templateRecord, &failed);
        // A blank text is treated as no design even if parsing reports no failure. In both cases
        // `facts.design` stays unset and the helpers below get a null design.
        const bool blankText = pass->isString() && QString::fromStdString(pass->asString()).trimmed().isEmpty();
        if (!failed && !blankText) {
            facts.design = std::move(design);
        }
    }
    facts.isLoyalty = templateTypeOf(templateRecord) == QStringLiteral("loyalty");
    const LoyaltyCounters counters = loyaltyCountersOf(facts.design);
    facts.usesStamps = counters.stamps;
    facts.usesPoints = counters.points;
    const firestore::Map* design = facts.design ? &*facts.design : nullptr;
    facts.stampTotal = loyalty_figures::stampCapacityOf(design);
    facts.stampImageUrl = loyalty_figures::stampImageUrlOf(design);
    // An empty preferred language is passed over, so the default "hr" stays.
    if (const std::optional<QString> language = recordText(member, "preferredLanguage");
        language && !language->isEmpty()) {
        facts.defaultLocale = *language;
    }
    return facts;
}

bool compactEmailValid(const std::optional<QString>& email)
{
    if (!email) {
        return false;
    }
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(email->trimmed()).hasMatch();
}

bool compactPhoneValid(const std::optional<QString>& phone)
{
    if (!phone) {
        return false;
    }
    int digits = 0;
    for (const QChar c : *phone) {
        // The explicit range leaves out digits of other scripts, which QChar::isDigit would
        // accept. "+385 91 234" counts 8 digits and passes.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        }
    }
    return digits >= 6;
}

int startingStampsAfterTap(int index, int current)
{
    // Tiles count from 0, so tile 2 stands for 3 stamps. With 3 filled a tap on it leaves 2; with
    // 1 or 5 filled it gives 3.
    return current == index + 1 ? index : index + 1;
}

double startingPointsValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression number(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
    if (!number.match(trimmed).hasMatch()) {
        return 0;
    }
    return trimmed.toDouble();
}

QString startingPointsFilter(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        // Characters are filtered without regard to form: "1.2.3" is kept whole, and
        // startingPointsValue then reads it as 0.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) {
            kept.append(c);
        }
    }
    return kept;
}

QString passFormExpiryDate(const QDate& date)
{
    return QStringLiteral("%1.%2.%3.").arg(date.day()).arg(date.month()).arg(date.year());
}

} // namespace merovin
