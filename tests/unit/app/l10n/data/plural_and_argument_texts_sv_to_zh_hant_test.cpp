#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/upper_case_label.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

// One call on the catalogue of a locale and the text it must give.
struct TextCase {
    AppLocale locale;
    const char* call;
    QString (*text)(const AppLocalizations&);
    const char16_t* expected;
};

// The call as written and as run.
#define TEXT_OF(expression) #expression, [](const AppLocalizations& c) { return c.expression; }

// Plural forms at the counts where each language changes form, a message with two arguments, Turkish capitals,
// and texts that hold a zero-width non-joiner or a vowel sign.
TEST(PluralAndArgumentTextsSvToZhHant, EachCallGivesItsText)
{
    const std::vector<TextCase> cases{
        // Swedish: one for 1 alone, so 0 takes other.
        {{"sv"}, TEXT_OF(daysLeft(0)), u"0 dagar kvar"},
        {{"sv"}, TEXT_OF(daysLeft(1)), u"1 dag kvar"},
        {{"sv"}, TEXT_OF(daysLeft(21)), u"21 dagar kvar"},
        {{"sv"}, TEXT_OF(reviewBackLinksCount(0)), u"Inga länkar tillagda"},
        {{"sv"}, TEXT_OF(activeTemplatesCount(3, 10)), u"3 av 10 aktiva"},
        // Tamil: one for 1 alone; the total comes before the count.
        {{"ta"}, TEXT_OF(daysLeft(0)), u"0 நாட்கள் உள்ளன"},
        {{"ta"}, TEXT_OF(daysLeft(1)), u"1 நாள் உள்ளது"},
        {{"ta"}, TEXT_OF(daysLeft(21)), u"21 நாட்கள் உள்ளன"},
        {{"ta"}, TEXT_OF(reviewBackLinksCount(0)), u"இணைப்புகள் எதுவும் சேர்க்கப்படவில்லை"},
        {{"ta"}, TEXT_OF(activeTemplatesCount(3, 5)), u"5 இல் 3 செயலில் உள்ளன"},
        // Telugu: one for 1 alone; a joiner after the virama before a suffix.
        {{"te"}, TEXT_OF(daysLeft(0)), u"0 రోజులు మిగిలి ఉన్నాయి"},
        {{"te"}, TEXT_OF(daysLeft(1)), u"1 రోజు మిగిలి ఉంది"},
        {{"te"}, TEXT_OF(daysLeft(21)), u"21 రోజులు మిగిలి ఉన్నాయి"},
        {{"te"}, TEXT_OF(reviewBackLinksCount(0)), u"లింక్\u200Cలు ఏవీ జోడించలేదు"},
        {{"te"}, TEXT_OF(reviewBackLinksCount(2)), u"2 లింక్\u200Cలు"},
        {{"te"}, TEXT_OF(activeTemplatesCount(3, 10)), u"10లో 3 యాక్టివ్"},
        {{"te"}, TEXT_OF(passes()), u"పాస్\u200Cలు"},
        {{"te"}, TEXT_OF(stamps()), u"స్టాంప్\u200Cలు"},
        // Thai: other for every count; only the rewards and links messages have exact texts.
        {{"th"}, TEXT_OF(reviewBackLinksCount(0)), u"ยังไม่ได้เพิ่มลิงก์"},
        {{"th"}, TEXT_OF(reviewBackLinksCount(1)), u"1 ลิงก์"},
        {{"th"}, TEXT_OF(stampRewardsToRedeem(1)), u"มีรางวัลรอแลก 1 รางวัล"},
        {{"th"}, TEXT_OF(stampRewardsToRedeem(2)), u"มีรางวัลรอแลก 2 รางวัล"},
        {{"th"}, TEXT_OF(terminalCount(1)), u"เทอร์มินัล 1 เครื่อง"},
        {{"th"}, TEXT_OF(activeTemplatesCount(3, 10)), u"ใช้งาน 3 จาก 10"},
        // Turkish: one for 1 alone with the noun unchanged; dotted capital I.
        {{"tr"}, TEXT_OF(reviewBackLinksCount(0)), u"Bağlantı eklenmedi"},
        {{"tr"}, TEXT_OF(reviewBackLinksCount(1)), u"1 bağlantı"},
        {{"tr"}, TEXT_OF(reviewBackLinksCount(2)), u"2 bağlantı"},
        {{"tr"}, TEXT_OF(activeTemplatesCount(3, 10)), u"10 şablondan 3 tanesi etkin"},
        {{"tr"},
         "upperCaseLabel(\"istanbul\")",
         [](const AppLocalizations& c) { return upperCaseLabel(QStringLiteral("istanbul"), c.localeName()); },
         u"İSTANBUL"},
        // Ukrainian: one for 21 but not 11, few for 22, many for 0 and 11.
        {{"uk"}, TEXT_OF(daysLeft(0)), u"Залишилося 0 днів"},
        {{"uk"}, TEXT_OF(daysLeft(11)), u"Залишилося 11 днів"},
        {{"uk"}, TEXT_OF(daysLeft(21)), u"Залишився 21 день"},
        {{"uk"}, TEXT_OF(daysLeft(22)), u"Залишилося 22 дні"},
        {{"uk"}, TEXT_OF(reviewBackLinksCount(0)), u"Посилань не додано"},
        {{"uk"}, TEXT_OF(activeTemplatesCount(3, 10)), u"Активно: 3 з 10"},
        // Urdu: one for 1 alone; the total comes before the count; kasra on a few words.
        {{"ur"}, TEXT_OF(terminalCount(0)), u"0 ٹرمینلز"},
        {{"ur"}, TEXT_OF(terminalCount(1)), u"1 ٹرمینل"},
        {{"ur"}, TEXT_OF(terminalCount(2)), u"2 ٹرمینلز"},
        {{"ur"}, TEXT_OF(reviewBackLinksCount(0)), u"کوئی لنک شامل نہیں"},
        {{"ur"}, TEXT_OF(activeTemplatesCount(3, 10)), u"10 میں سے 3 فعال"},
        {{"ur"},
         TEXT_OF(audienceSummaryNotEstimated(QStringLiteral("VIP"))),
         u"VIP · حسبِ ضرورت اصولوں کے لیے تعداد کا اندازہ نہیں لگایا گیا"},
        {{"ur"}, TEXT_OF(checkIn()), u"چیک اِن"},
        // Vietnamese: other for every count; only the rewards and links messages have exact texts.
        {{"vi"}, TEXT_OF(reviewBackLinksCount(0)), u"Chưa thêm liên kết"},
        {{"vi"}, TEXT_OF(reviewBackLinksCount(1)), u"1 liên kết"},
        {{"vi"}, TEXT_OF(stampRewardsToRedeem(1)), u"1 phần thưởng chờ đổi"},
        {{"vi"}, TEXT_OF(stampRewardsToRedeem(2)), u"2 phần thưởng chờ đổi"},
        {{"vi"}, TEXT_OF(terminalCount(1)), u"1 thiết bị đầu cuối"},
        {{"vi"}, TEXT_OF(activeTemplatesCount(3, 10)), u"Đang dùng 3/10"},
        // Simplified Chinese: other for every count but the zero text.
        {{"zh"}, TEXT_OF(reviewBackLinksCount(0)), u"未添加链接"},
        {{"zh"}, TEXT_OF(reviewBackLinksCount(1)), u"1 个链接"},
        {{"zh"}, TEXT_OF(terminalCount(1)), u"1 个终端"},
        {{"zh"}, TEXT_OF(wizardStepOf(2, 5)), u"第 2 步，共 5 步"},
        // Traditional Chinese: exact zero and one texts before the other one.
        {{"zh", "Hant"}, TEXT_OF(reviewBackLinksCount(0)), u"尚未新增連結"},
        {{"zh", "Hant"}, TEXT_OF(reviewBackLinksCount(1)), u"1 個連結"},
        {{"zh", "Hant"}, TEXT_OF(reviewBackLinksCount(3)), u"3 個連結"},
        {{"zh", "Hant"}, TEXT_OF(activeTemplatesCount(3, 10)), u"已啟用 3/10 個"},
    };
    for (const TextCase& row : cases) {
        const auto catalogue = lookupAppLocalizations(row.locale);
        const std::string where = row.locale.name().toStdString() + " " + row.call;
        EXPECT_EQ(catalogue->localeName().toStdString(), row.locale.name().toStdString()) << where;
        EXPECT_EQ(row.text(*catalogue).toStdString(), test::s(row.expected).toStdString()) << where;
    }
}

#undef TEXT_OF

} // namespace
} // namespace merovin
