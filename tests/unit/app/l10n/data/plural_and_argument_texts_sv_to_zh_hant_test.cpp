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

// Plural forms at the counts where each language changes form, a message with two arguments, Turkish capitals,
// and texts that hold a zero-width non-joiner or a vowel sign.
TEST(PluralAndArgumentTextsSvToZhHant, EachCallGivesItsText)
{
    const std::vector<test::TextCase> cases{
        // Swedish: one for 1 alone, so 0 takes other.
        {{"sv"}, CATALOGUE_CALL(daysLeft(0)), u"0 dagar kvar"},
        {{"sv"}, CATALOGUE_CALL(daysLeft(1)), u"1 dag kvar"},
        {{"sv"}, CATALOGUE_CALL(daysLeft(21)), u"21 dagar kvar"},
        {{"sv"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Inga länkar tillagda"},
        {{"sv"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"3 av 10 aktiva"},
        // Tamil: one for 1 alone; the total comes before the count.
        {{"ta"}, CATALOGUE_CALL(daysLeft(0)), u"0 நாட்கள் உள்ளன"},
        {{"ta"}, CATALOGUE_CALL(daysLeft(1)), u"1 நாள் உள்ளது"},
        {{"ta"}, CATALOGUE_CALL(daysLeft(21)), u"21 நாட்கள் உள்ளன"},
        {{"ta"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"இணைப்புகள் எதுவும் சேர்க்கப்படவில்லை"},
        {{"ta"}, CATALOGUE_CALL(activeTemplatesCount(3, 5)), u"5 இல் 3 செயலில் உள்ளன"},
        // Telugu: one for 1 alone; a joiner after the virama before a suffix.
        {{"te"}, CATALOGUE_CALL(daysLeft(0)), u"0 రోజులు మిగిలి ఉన్నాయి"},
        {{"te"}, CATALOGUE_CALL(daysLeft(1)), u"1 రోజు మిగిలి ఉంది"},
        {{"te"}, CATALOGUE_CALL(daysLeft(21)), u"21 రోజులు మిగిలి ఉన్నాయి"},
        {{"te"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"లింక్\u200Cలు ఏవీ జోడించలేదు"},
        {{"te"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 లింక్\u200Cలు"},
        {{"te"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"10లో 3 యాక్టివ్"},
        {{"te"}, CATALOGUE_CALL(passes()), u"పాస్\u200Cలు"},
        {{"te"}, CATALOGUE_CALL(stamps()), u"స్టాంప్\u200Cలు"},
        // Thai: other for every count; only the rewards and links messages have exact texts.
        {{"th"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"ยังไม่ได้เพิ่มลิงก์"},
        {{"th"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 ลิงก์"},
        {{"th"}, CATALOGUE_CALL(stampRewardsToRedeem(1)), u"มีรางวัลรอแลก 1 รางวัล"},
        {{"th"}, CATALOGUE_CALL(stampRewardsToRedeem(2)), u"มีรางวัลรอแลก 2 รางวัล"},
        {{"th"}, CATALOGUE_CALL(terminalCount(1)), u"เทอร์มินัล 1 เครื่อง"},
        {{"th"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"ใช้งาน 3 จาก 10"},
        // Turkish: one for 1 alone with the noun unchanged; dotted capital I.
        {{"tr"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Bağlantı eklenmedi"},
        {{"tr"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 bağlantı"},
        {{"tr"}, CATALOGUE_CALL(reviewBackLinksCount(2)), u"2 bağlantı"},
        {{"tr"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"10 şablondan 3 tanesi etkin"},
        {{"tr"},
         "upperCaseLabel(\"istanbul\")",
         [](const AppLocalizations& c) { return upperCaseLabel(QStringLiteral("istanbul"), c.localeName()); },
         u"İSTANBUL"},
        // Ukrainian: one for 21 but not 11, few for 22, many for 0 and 11.
        {{"uk"}, CATALOGUE_CALL(daysLeft(0)), u"Залишилося 0 днів"},
        {{"uk"}, CATALOGUE_CALL(daysLeft(11)), u"Залишилося 11 днів"},
        {{"uk"}, CATALOGUE_CALL(daysLeft(21)), u"Залишився 21 день"},
        {{"uk"}, CATALOGUE_CALL(daysLeft(22)), u"Залишилося 22 дні"},
        {{"uk"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Посилань не додано"},
        {{"uk"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"Активно: 3 з 10"},
        // Urdu: one for 1 alone; the total comes before the count; kasra on a few words.
        {{"ur"}, CATALOGUE_CALL(terminalCount(0)), u"0 ٹرمینلز"},
        {{"ur"}, CATALOGUE_CALL(terminalCount(1)), u"1 ٹرمینل"},
        {{"ur"}, CATALOGUE_CALL(terminalCount(2)), u"2 ٹرمینلز"},
        {{"ur"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"کوئی لنک شامل نہیں"},
        {{"ur"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"10 میں سے 3 فعال"},
        {{"ur"},
         CATALOGUE_CALL(audienceSummaryNotEstimated(QStringLiteral("VIP"))),
         u"VIP · حسبِ ضرورت اصولوں کے لیے تعداد کا اندازہ نہیں لگایا گیا"},
        {{"ur"}, CATALOGUE_CALL(checkIn()), u"چیک اِن"},
        // Vietnamese: other for every count; only the rewards and links messages have exact texts.
        {{"vi"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"Chưa thêm liên kết"},
        {{"vi"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 liên kết"},
        {{"vi"}, CATALOGUE_CALL(stampRewardsToRedeem(1)), u"1 phần thưởng chờ đổi"},
        {{"vi"}, CATALOGUE_CALL(stampRewardsToRedeem(2)), u"2 phần thưởng chờ đổi"},
        {{"vi"}, CATALOGUE_CALL(terminalCount(1)), u"1 thiết bị đầu cuối"},
        {{"vi"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"Đang dùng 3/10"},
        // Simplified Chinese: other for every count but the zero text.
        {{"zh"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"未添加链接"},
        {{"zh"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 个链接"},
        {{"zh"}, CATALOGUE_CALL(terminalCount(1)), u"1 个终端"},
        {{"zh"}, CATALOGUE_CALL(wizardStepOf(2, 5)), u"第 2 步，共 5 步"},
        // Traditional Chinese: exact zero and one texts before the other one.
        {{"zh", "Hant"}, CATALOGUE_CALL(reviewBackLinksCount(0)), u"尚未新增連結"},
        {{"zh", "Hant"}, CATALOGUE_CALL(reviewBackLinksCount(1)), u"1 個連結"},
        {{"zh", "Hant"}, CATALOGUE_CALL(reviewBackLinksCount(3)), u"3 個連結"},
        {{"zh", "Hant"}, CATALOGUE_CALL(activeTemplatesCount(3, 10)), u"已啟用 3/10 個"},
    };
    test::expectTextCases(cases);
}

} // namespace
} // namespace merovin
