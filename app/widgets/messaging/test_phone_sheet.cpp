/*
 * Wraps the phone verifier in a sheet and hands its outcome back to a coroutine.
 * showTestPhoneSheet gives the sheet layer a builder, then waits on the returned task; the builder
 * makes the content widget, whose verifier row reports through two callbacks. Success closes the
 * sheet with the number, which the waiting coroutine returns, while Cancel closes it without a
 * value.
 */
#include "app/widgets/messaging/test_phone_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/sheet_base.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/widgets/messaging/test_phone_verifier.h"
#include "app/widgets/messaging/test_phone_verifier_metrics.h"

#include <QPointer>

namespace merovin {

namespace {

constexpr int kSheetCooldownSeconds = 30;

// The sheet's content: its title over the verifier, which keeps its own rows; keeps the catalogue the verifier
// reads.
class TestPhoneSheet : public SheetBase {
public:
    // api and clock are kept by reference and must outlive the sheet; the catalogue is looked up
    // once, so a later locale change doesn't reach texts_.
    TestPhoneSheet(TestPhonesHolder& api, const QString& phone, const QString& title, Clock& clock)
        : api_(api), phone_(phone), title_(title), clock_(clock), texts_(lookupAppLocalizations(AppL10n::locale()))
    {
        setObjectName(QStringLiteral("test-phone-sheet"));
        refreshNow();
    }

private:
    void refresh() override
    {
        const TestPhoneVerifierMetrics& m = kTestPhoneVerifierMetrics;
        QWidget* title = row(QStringLiteral("title"), title_,
                             [&] { return new MerovinText(title_, merovinFont(MerovinFontRole::subtitleBold), QColor(m.text), 0); });
        QWidget* verifier = row(QStringLiteral("verifier"), phone_, [this] {
            TestPhoneVerifier::Options options;
            options.initialNumber = phone_;
            options.cooldownSeconds = kSheetCooldownSeconds;
            options.locale = AppL10n::locale().tag();
            options.onVerified = [this](const QString& verified) { closeMerovinSheetWith(this, verified); };
            options.onCancel = [this] { closeMerovinSheet(this); };
            return new TestPhoneVerifier(api_, *texts_, std::move(options), clock_);
        });
        showRows({title, verifier}, m.titleGap);
    }

    TestPhonesHolder& api_;
    QString phone_;
    QString title_;
    Clock& clock_;
    std::unique_ptr<AppLocalizations> texts_;
};

} // namespace

QCoro::Task<std::optional<QString>> showTestPhoneSheet(QWidget* context, TestPhonesHolder* api, QString phone,
                                                       QString title, Clock* clock)
{
    // Without an api no sheet opens, and the result is the same nullopt as for a cancelled one.
    if (!api) {
        co_return std::nullopt;
    }
    // The builder keeps this raw pointer, so a clock passed in has to live as long as the sheet.
    Clock* timers = clock ? clock : &Clock::instance();
    // If the holder is gone by the time the builder runs, the guard reads null and an empty widget
    // fills the sheet instead.
    QPointer<TestPhonesHolder> guarded(api);
    MerovinSheetBuilder builder = [guarded, phone, title, timers]() -> QWidget* {
        return new MerovinSheetChrome(guarded ? new TestPhoneSheet(*guarded, phone, title, *timers) : new QWidget);
    };
    QCoro::Task<std::optional<QString>> sheet = showMerovinSheet<QString>(context, std::move(builder));
    std::optional<QString> verified = co_await std::move(sheet);
    co_return verified;
}

} // namespace merovin
