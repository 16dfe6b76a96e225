/*
 * Runs the same checks over a table of languages: the desktop and mobile language pages, a delete
 * confirmation sheet and a success toast. A table entry names the locale, the sample texts and the
 * extra checks it wants; an optional check stays off while its field keeps the default.
 * `casesWithPage` filters the table for the two page suites, and the sheet and toast suite takes
 * all of it. Before a test body runs, the fixture chooses the locale and loads the expected
 * catalogue; the body then builds the widgets, saves a picture and measures the result.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <ostream>
#include <string>
#include <vector>

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/mobile/language_settings_screen.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// Which language settings pages a language is shown on.
enum class LanguagePages { desktop, mobileAndDesktop, mobile };
// What the confirm sheet asks to delete.
enum class SheetSubject { member, membershipPlan };
// The title of the success toast.
enum class ToastTitle { checkedOutAsEmployee, passUnfrozen, passRenewed };

// One language's screens: the texts they show and the checks beyond the common ones.
struct LocalizedCase {
    // Becomes part of a GoogleTest name, so it must be unique and made of letters, digits and
    // underscores: `pt_PT` here, although the row's tag is `pt-PT`.
    const char* id; // test name and PNG suffix
    // Handed to the provider as it stands. It may be more specific than the row it ticks: `pt`
    // with region BR ticks the row `pt`.
    AppLocale locale;
    // Set where the locale should resolve to a catalogue of another name, such as `zh` with region
    // TW to `zh` with script Hant. The test then shows that the resolution works, as the page's
    // title must equal that catalogue's text.
    AppLocale catalogue{}; // where the expected texts come from; empty: `locale`
    // An expectation, not a setting: the tests compare it with the direction the widgets report
    // after the locale is chosen.
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Decides which page suites receive the entry. The sheet and toast suite ignores it, except
    // through the names of files it does not write.
    LanguagePages pages = LanguagePages::desktop;
    QSize desktopSize{900, 640};
    // Null skips the row check on the desktop page. A right-to-left entry shown on the mobile page
    // needs a value, because the mobile test builds the row's object name from it.
    const char* rowTag = nullptr;       // the desktop page's row for the language, which must be ticked
    // Read only when `rowTag` is set, since the label is looked up inside that row.
    const char16_t* rowLabel = nullptr; // what that row must read
    // Has no effect on an entry limited to the desktop page, as the mobile test alone reads it.
    bool titleGlyphsInFont = false;     // the mobile title's characters all have glyphs in its own font
    // Switches the page title, the empty text and the sheet's texts together, so that they all
    // speak of the same thing.
    SheetSubject subject = SheetSubject::membershipPlan;
    const char16_t* sampleName = u"";                               // the name put into the sheet's message
    // A literal pins the translation itself; comparing with the catalogue alone would accept
    // whatever the catalogue says.
    const char16_t* cancelLabel = nullptr;                          // what the sheet's cancel button must read
    // Points to a catalogue method without arguments, so a text with a placeholder cannot be used
    // here.
    QString (AppLocalizations::*cancelAlsoReads)() const = nullptr; // a further text that button must equal
    ToastTitle toastTitle = ToastTitle::checkedOutAsEmployee;
    // Picks the toast's message, independently of `toastTitle`, which picks the heading.
    const char16_t* toastName = nullptr; // a name the toast message quotes; none: the pass freeze text
};

// GoogleTest finds this through the namespace of the type and uses it in failure messages; the
// default would print the struct's bytes.
void PrintTo(const LocalizedCase& c, std::ostream* os)
{
    *os << c.id;
}

// The table is built on the first call and lives until the program ends. Being local to the
// function, it does not depend on the order in which globals are initialised, and callers may keep
// references into it.
const std::vector<LocalizedCase>& localizedCases()
{
    // Designated initialisers must follow the order in which the struct declares its fields; a
    // field left out takes its default. Put new fields of an entry in that order or it will not
    // compile.
    static const std::vector<LocalizedCase> cases = {
        {.id = "ar",
         .locale = {"ar"},
         .direction = Qt::RightToLeft,
         .pages = LanguagePages::mobile,
         .rowTag = "ar",
         .subject = SheetSubject::member,
         .sampleName = u"سارة أحمد",
         .toastTitle = ToastTitle::passRenewed},
        {.id = "bn",
         .locale = {"bn"},
         .rowTag = "bn",
         .rowLabel = u"বাংলা",
         .subject = SheetSubject::member,
         .sampleName = u"সুমিত্রা চট্টোপাধ্যায় বন্দ্যোপাধ্যায়",
         .cancelLabel = u"বাতিল",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "ca",
         .locale = {"ca"},
         .rowTag = "ca",
         .rowLabel = u"Català",
         .subject = SheetSubject::member,
         .sampleName = u"Montserrat Vilaseca",
         .cancelLabel = u"Cancel·la",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "da",
         .locale = {"da"},
         .rowTag = "da",
         .rowLabel = u"Dansk",
         .sampleName = u"Årskort med fri adgang",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "de",
         .locale = {"de"},
         .desktopSize = {1000, 700},
         .rowTag = "de",
         .sampleName = u"Jahresmitgliedschaft Premium",
         .cancelLabel = u"Abbrechen"},
        {.id = "el",
         .locale = {"el"},
         .desktopSize = {1000, 700},
         .rowTag = "el",
         .sampleName = u"Ετήσια συνδρομή Premium",
         .cancelLabel = u"Ακύρωση"},
        {.id = "es",
         .locale = {"es"},
         .rowTag = "es",
         .rowLabel = u"Español",
         .subject = SheetSubject::member,
         .sampleName = u"María José Fernández Gutiérrez",
         .cancelLabel = u"Cancelar",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "fi",
         .locale = {"fi"},
         .rowTag = "fi",
         .rowLabel = u"Suomi",
         .sampleName = u"Vuosikortti vapaalla sisäänpääsyllä",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "fr",
         .locale = {"fr"},
         .rowTag = "fr",
         .rowLabel = u"Français",
         .subject = SheetSubject::member,
         .sampleName = u"Élodie Marchand",
         .cancelLabel = u"Annuler",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "gu",
         .locale = {"gu"},
         .rowTag = "gu",
         .rowLabel = u"ગુજરાતી",
         .subject = SheetSubject::member,
         .sampleName = u"ભાવનાબેન ચંદ્રકાંતભાઈ ત્રિવેદી",
         .cancelLabel = u"રદ કરો",
         .toastTitle = ToastTitle::passUnfrozen},
        // A Latin name inside right-to-left sentences.
        {.id = "he",
         .locale = {"he"},
         .direction = Qt::RightToLeft,
         .pages = LanguagePages::mobileAndDesktop,
         .rowTag = "he",
         .sampleName = u"Gold Club 2026",
         .toastTitle = ToastTitle::passRenewed,
         .toastName = u"Coffee Club"},
        {.id = "hi",
         .locale = {"hi"},
         .rowTag = "hi",
         .rowLabel = u"हिन्दी",
         .subject = SheetSubject::member,
         .sampleName = u"राजेश्वरी कृष्णमूर्ति श्रीवास्तव",
         .cancelLabel = u"रद्द करें",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "hr",
         .locale = {"hr"},
         .desktopSize = {1000, 700},
         .rowTag = "hr",
         .sampleName = u"Godišnja članarina Premium"},
        {.id = "id",
         .locale = {"id"},
         .rowTag = "id",
         .sampleName = u"Kartu Tahunan Akses Bebas",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "kn",
         .locale = {"kn"},
         .rowTag = "kn",
         .rowLabel = u"ಕನ್ನಡ",
         .subject = SheetSubject::member,
         .sampleName = u"ಶ್ರೀನಿವಾಸ ರಾಘವೇಂದ್ರ ಕುಲಕರ್ಣಿ",
         .cancelLabel = u"ರದ್ದುಮಾಡಿ",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "ko",
         .locale = {"ko"},
         .pages = LanguagePages::mobileAndDesktop,
         .titleGlyphsInFont = true,
         .sampleName = u"연간 회원권 프리미엄",
         .toastTitle = ToastTitle::passRenewed,
         .toastName = u"커피 클럽"},
        {.id = "ml",
         .locale = {"ml"},
         .rowTag = "ml",
         .rowLabel = u"മലയാളം",
         .subject = SheetSubject::member,
         .sampleName = u"ശ്രീലക്ഷ്മി രാധാകൃഷ്ണൻ നമ്പ്യാർ",
         .cancelLabel = u"റദ്ദാക്കുക",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "nb",
         .locale = {"nb"},
         .rowTag = "nb",
         .rowLabel = u"Norsk bokmål",
         .sampleName = u"Årskort med fri tilgang",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "nl",
         .locale = {"nl"},
         .rowTag = "nl",
         .rowLabel = u"Nederlands",
         .sampleName = u"Jaarabonnement met onbeperkte toegang",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "or",
         .locale = {"or"},
         .rowTag = "or",
         .rowLabel = u"\u0B13\u0B21\u0B3C\u0B3F\u0B06",
         .subject = SheetSubject::member,
         .sampleName = u"ସୁବ୍ରତ କୁମାର ମହାପାତ୍ର ପଟ୍ଟନାୟକ",
         .cancelLabel = u"ବାତିଲ୍ କରନ୍ତୁ",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "pa",
         .locale = {"pa"},
         .rowTag = "pa",
         .rowLabel = u"ਪੰਜਾਬੀ",
         .subject = SheetSubject::member,
         .sampleName = u"ਹਰਪ੍ਰੀਤ ਕੌਰ ਸੰਧੂ ਗਰੇਵਾਲ",
         .cancelLabel = u"ਰੱਦ ਕਰੋ",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "pl",
         .locale = {"pl"},
         .rowTag = "pl",
         .rowLabel = u"Polski",
         .sampleName = u"Karnet roczny z nieograniczonym dostępem",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "pt",
         .locale = {"pt", {}, "BR"},
         .catalogue = {"pt"},
         .rowTag = "pt",
         .rowLabel = u"Português (Brasil)",
         .subject = SheetSubject::member,
         .sampleName = u"Maria Aparecida dos Santos Gonçalves",
         .cancelLabel = u"Cancelar",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "pt_PT",
         .locale = {"pt", {}, "PT"},
         .rowTag = "pt-PT",
         .rowLabel = u"Português (Portugal)",
         .sampleName = u"Adesão anual com acesso ilimitado"},
        {.id = "ro",
         .locale = {"ro"},
         .rowTag = "ro",
         .rowLabel = u"Română",
         .sampleName = u"Abonament anual cu acces nelimitat",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "ru",
         .locale = {"ru"},
         .rowTag = "ru",
         .rowLabel = u"Русский",
         .sampleName = u"Годовой абонемент с безлимитным доступом",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "sl",
         .locale = {"sl"},
         .rowTag = "sl",
         .rowLabel = u"Slovenščina",
         .sampleName = u"Letna karta z neomejenim dostopom",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "sr",
         .locale = {"sr", "Latn"},
         .rowTag = "sr-Latn",
         .rowLabel = u"Srpski",
         .sampleName = u"Godišnja karta sa neograničenim pristupom",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "sv",
         .locale = {"sv", {}, "FI"},
         .catalogue = {"sv"},
         .rowTag = "sv",
         .rowLabel = u"Svenska",
         .sampleName = u"Årskort med fri entré",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "ta",
         .locale = {"ta"},
         .rowTag = "ta",
         .rowLabel = u"தமிழ்",
         .subject = SheetSubject::member,
         .sampleName = u"சுப்பிரமணியன் வெங்கடேசன் ராமநாதன்",
         .cancelLabel = u"ரத்துசெய்",
         .toastTitle = ToastTitle::passUnfrozen},
        {.id = "te",
         .locale = {"te"},
         .rowTag = "te",
         .rowLabel = u"తెలుగు",
         .subject = SheetSubject::member,
         .sampleName = u"వెంకట సత్యనారాయణ మూర్తి",
         .cancelLabel = u"రద్దు చేయండి",
         .toastTitle = ToastTitle::passUnfrozen},
        // Words run together without spaces; marks stack above and below the line.
        {.id = "th",
         .locale = {"th"},
         .rowTag = "th",
         .rowLabel = u"ไทย",
         .sampleName = u"สมาชิกรายปีเข้าใช้ไม่จำกัด",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "tr",
         .locale = {"tr"},
         .rowTag = "tr",
         .rowLabel = u"Türkçe",
         .sampleName = u"Sınırsız girişli yıllık üyelik",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        {.id = "uk",
         .locale = {"uk"},
         .rowTag = "uk",
         .rowLabel = u"Українська",
         .sampleName = u"Річний абонемент з безлімітним доступом",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        // A Latin name inside right-to-left sentences.
        {.id = "ur",
         .locale = {"ur"},
         .direction = Qt::RightToLeft,
         .pages = LanguagePages::mobileAndDesktop,
         .rowTag = "ur",
         .sampleName = u"Gold Club 2026",
         .toastTitle = ToastTitle::passRenewed,
         .toastName = u"Coffee Club"},
        // Stacked tone marks.
        {.id = "vi",
         .locale = {"vi", {}, "VN"},
         .catalogue = {"vi"},
         .rowTag = "vi",
         .rowLabel = u"Tiếng Việt",
         .sampleName = u"Thẻ năm không giới hạn lượt vào",
         .cancelAlsoReads = &AppLocalizations::editMemberCancel},
        // Han characters and Hangul drawn with an installed font.
        {.id = "zh",
         .locale = {"zh", {}, "CN"},
         .catalogue = {"zh"},
         .pages = LanguagePages::mobileAndDesktop,
         .titleGlyphsInFont = true,
         .sampleName = u"高级年度会员",
         .toastTitle = ToastTitle::passRenewed,
         .toastName = u"咖啡俱乐部"},
        {.id = "zh_Hant",
         .locale = {"zh", {}, "TW"},
         .catalogue = {"zh", "Hant"},
         .pages = LanguagePages::mobileAndDesktop,
         .titleGlyphsInFont = true,
         .sampleName = u"高級年度會員",
         .toastTitle = ToastTitle::passRenewed,
         .toastName = u"咖啡俱樂部"},
    };
    return cases;
}

// The cases shown on the desktop language page, or on the mobile one.
std::vector<LocalizedCase> casesWithPage(bool desktop)
{
    std::vector<LocalizedCase> shown;
    for (const auto& c : localizedCases()) {
        // Drops the entries meant for the other page alone and so keeps those shown on both. For
        // desktop, `ar` (mobile) goes and `he` (both) stays; for mobile, `da` (desktop) goes while
        // `ar` and `he` stay.
        if (c.pages != (desktop ? LanguagePages::mobile : LanguagePages::desktop))
            shown.push_back(c);
    }
    return shown;
}

// Replaces GoogleTest's numbering, so a failing test ends in `/he` and not in an index that shifts
// when entries are added.
std::string caseName(const testing::TestParamInfo<LocalizedCase>& info)
{
    return info.param.id;
}

// Screens in the case's language, its catalogue at hand as `texts_`.
class LocalizedCaseScreens : public test::LocalizedScreens, public testing::WithParamInterface<LocalizedCase> {
protected:
    void SetUp() override
    {
        const auto& c = GetParam();
        // Comes before any widget is built, because the pages take their language from `provider_`
        // and `save` needs the folder made here.
        chooseLocale(c.locale);
        // An empty language marks a catalogue that was not set. `sv` with region FI names the
        // catalogue `sv` and gets that one; `pt_PT` names none, so its own locale is looked up.
        texts_ = lookupAppLocalizations(c.catalogue.language.isEmpty() ? c.locale : c.catalogue);
    }
    // Joins the screen's prefix and the case's id: `toast_` and `de` make `toast_de`, to which
    // `save` adds the extension.
    QString pngName(const char* screen) const { return QString::fromLatin1(screen) + GetParam().id; }
    // The kit button under `root` reading `label`, or null.
    static MerovinButton* buttonLabelled(QWidget* root, const QString& label)
    {
        // Unlike hasButtonLabelled this hands back the button, as its position is needed later. If
        // two buttons read the same, the first one found is returned.
        for (auto* button : root->findChildren<MerovinButton*>()) {
            if (button->label() == label)
                return button;
        }
        return nullptr;
    }

    // Owned by the fixture, which GoogleTest creates anew for each test, so references taken in a
    // test body stay valid until it ends.
    std::unique_ptr<AppLocalizations> texts_;
};

// GoogleTest ties a parameter list to a suite, so each group of tests that runs on its own
// selection needs a class of its own, even an empty one.
class DesktopLanguagePage : public LocalizedCaseScreens {};
class MobileLanguagePage : public LocalizedCaseScreens {};
// Not the same class as test::LocalizedScreens, from which it derives by way of
// LocalizedCaseScreens.
class LocalizedScreens : public LocalizedCaseScreens {};

TEST_P(DesktopLanguagePage, ShowsTheChosenLanguage)
{
    const auto& c = GetParam();
    QWidget root;
    // Languages shown on both pages get a `desktop_` in the file name. Without it, this test and
    // the mobile one would both write `language_settings_he.png` and one picture would be lost.
    auto* page = showDesktopLanguagePage(
        root, c.desktopSize,
        pngName(c.pages == LanguagePages::mobileAndDesktop ? "language_settings_desktop_" : "language_settings_"));
    EXPECT_EQ(page->layoutDirection(), c.direction);
    auto* title = page->findChild<QLabel*>("language-settings-title");
    // A null title must end the test here, since the next line reads through it.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), texts_->language());
    // `ko` and the two Chinese entries have no tag, so for them the test covers the title, the
    // direction and the fit.
    if (c.rowTag != nullptr) {
        auto* row = page->findChild<QPushButton*>(QStringLiteral("language-row-") + c.rowTag);
        ASSERT_NE(row, nullptr);
        if (c.rowLabel != nullptr) {
            EXPECT_EQ(row->findChild<QLabel*>("language-row-label")->text(), QString::fromUtf16(c.rowLabel));
        }
        // The tick label exists whether or not its row is chosen, so visibility is what counts. It
        // also requires the parents to be shown, which the page helper has seen to.
        EXPECT_TRUE(row->findChild<QLabel*>("language-row-check")->isVisible());
    }
    // Starts from `root`, so the page and everything inside it is covered. One pixel of overrun is
    // tolerated.
    expectNoClippedLabel(&root);
}

TEST_P(MobileLanguagePage, ShowsTheChosenLanguage)
{
    const auto& c = GetParam();
    QWidget root;
    // There is no helper for the mobile page, so the steps of showDesktopLanguagePage are repeated
    // by hand: theme, then scope, then the screen that relies on both.
    applyMerovinTheme(&root, merovinKitTheme());
    new LocalizationScope(&root, &provider_);
    auto* screen = new LanguageSettingsScreen(&provider_, &root);
    root.resize(400, 800);
    // Needed because `root` has no layout to stretch the screen to 400 by 800.
    screen->resize(root.size());
    root.show();
    // Also processes pending events, so the sizes and positions read below are final. Keep it
    // ahead of the checks.
    save(&root, pngName("language_settings_"));
    EXPECT_EQ(screen->layoutDirection(), c.direction);
    auto* title = screen->findChild<QLabel*>("language-settings-title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), texts_->language());
    if (c.titleGlyphsInFont) {
        // None of the title's characters is drawn as a box.
        const QFontMetrics metrics(title->font());
        // Goes through UTF-16 units, so it suits titles whose characters take one unit each; a
        // character beyond U+FFFF would be looked up as two surrogate halves.
        for (const QChar ch : title->text())
            EXPECT_TRUE(metrics.inFontUcs4(ch.unicode())) << int(ch.unicode());
    }
    if (c.direction == Qt::RightToLeft) {
        // The rows start at the right edge.
        auto* row = screen->findChild<QPushButton*>(QStringLiteral("language-row-") + c.rowTag);
        ASSERT_NE(row, nullptr);
        auto* label = row->findChild<QLabel*>("language-row-label");
        // Asks that the label's right edge lie beyond the middle of the row. With a row of 400 and
        // a label of 100 the bound is 400 / 2 - 100 = 100: a label at x 290 passes, one left at x
        // 16 fails.
        EXPECT_GT(label->mapTo(row, QPoint(0, 0)).x(), row->width() / 2 - label->width());
    }
    expectNoClippedLabel(screen);
}

TEST_P(LocalizedScreens, KitSheetAndToastFit)
{
    const auto& c = GetParam();
    // Short name for the catalogue, which also serves the member pointer call further down.
    const AppLocalizations& t = *texts_;
    // Set before the toast at the end is shown; the base TearDown passes an empty timing again.
    setMerovinToastTiming({0});
    const bool plan = c.subject == SheetSubject::membershipPlan;
    // The window's page gets a title and an empty text that match what the sheet will ask to
    // delete.
    auto window = plan ? pageWindow(t.membershipPlans(), t.noMembershipPlansFound())
                       : pageWindow(t.members(), t.loyaltyAnalyticsNoMembers());
    // Checked as soon as the window exists, since the button order further down has a meaning only
    // in the right direction.
    ASSERT_EQ(window->layoutDirection(), c.direction);

    const QString sample = QString::fromUtf16(c.sampleName);
    // Opened over the page found in the window. The callback would report success, but the test
    // clicks neither button; the sheet only has to be open.
    auto sheet = showConfirmSheet(
        window->findChild<MerovinPage*>(), t.delete_(), MerovinIcon::filled("delete"),
        plan ? t.deleteMembershipPlanConfirmation(sample) : t.deleteMemberConfirmation(sample),
        []() -> QCoro::Task<bool> { co_return true; }, plan ? t.deleteMembershipPlan() : t.deleteMember());
    // Lets the sheet settle before anything is measured, so it has to stay ahead of the three
    // groups of checks below.
    save(window.get(), pngName("confirm_sheet_"));
    expectNoClippedLabel(window.get());
    // Kit buttons are compared with their size hints, which the check on QLabel and MerovinText
    // does not do.
    expectButtonsFitTheirLabels(window.get());
    // The kit's own cancel button reads the catalogue.
    auto* cancel = buttonLabelled(window.get(), t.cancel());
    // The button to confirm with carries the short delete text, not the one passed last to
    // showConfirmSheet.
    auto* confirm = buttonLabelled(window.get(), t.delete_());
    // Both pointers are followed in the right-to-left check, so the test must stop here if either
    // is null.
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(confirm, nullptr);
    // The lookup above proves that the button matches the catalogue; this proves that the
    // catalogue holds the expected word.
    if (c.cancelLabel != nullptr) {
        EXPECT_TRUE(hasButtonLabelled(window.get(), QString::fromUtf16(c.cancelLabel)));
    }
    if (c.cancelAlsoReads != nullptr) {
        // The inner brackets are needed: a call binds tighter than `.*`, so without them the
        // pointer itself would be called.
        EXPECT_TRUE(hasButtonLabelled(window.get(), (t.*c.cancelAlsoReads)()));
    }
    // Left edges are compared in window coordinates, which holds whichever parents the two buttons
    // have.
    if (c.direction == Qt::RightToLeft) {
        // In right-to-left order cancel stands right of confirm.
        EXPECT_GT(cancel->mapTo(window.get(), QPoint(0, 0)).x(), confirm->mapTo(window.get(), QPoint(0, 0)).x());
    }

    // Title and message are chosen apart from each other. `ko` gets the renewed title and a
    // message quoting its `toastName`; `da` sets neither field and gets the check-out title with
    // the pass freeze text.
    const QString toastTitle = c.toastTitle == ToastTitle::passRenewed    ? t.passRenewed()
                               : c.toastTitle == ToastTitle::passUnfrozen ? t.passUnfrozenSuccess()
                                                                          : t.successfullyCheckedOutAsEmployee();
    const QString toastMessage = c.toastName != nullptr ? t.readerAppleSlotsExcluded(QString::fromUtf16(c.toastName))
                                                        : t.passExpiryExtendedByFreeze();
    // Opens another window for the toast while the one with the sheet is still alive, so the two
    // never share a picture.
    expectToastFits(t.passes(), t.noPasses(), toastTitle, toastMessage, pngName("toast_"));
}

// The three suites draw on one table: `he` runs in all of them, `da` on the desktop page and in
// the sheet test, `ar` on the mobile page and in the sheet test. A full name reads
// `Languages/DesktopLanguagePage.ShowsTheChosenLanguage/he`.
INSTANTIATE_TEST_SUITE_P(Languages, DesktopLanguagePage, testing::ValuesIn(casesWithPage(true)), caseName);
INSTANTIATE_TEST_SUITE_P(Languages, MobileLanguagePage, testing::ValuesIn(casesWithPage(false)), caseName);
INSTANTIATE_TEST_SUITE_P(Languages, LocalizedScreens, testing::ValuesIn(localizedCases()), caseName);

} // namespace
} // namespace merovin
