#include "app/widgets/messaging/test_phone_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/widgets/messaging/test_phone_verifier.h"
#include "app/widgets/messaging/test_phone_verifier_metrics.h"

#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr int kSheetCooldownSeconds = 30;

// The sheet's content; keeps the catalogue its verifier reads.
class TestPhoneSheet : public QWidget {
public:
    TestPhoneSheet(TestPhonesHolder& api, const QString& phone, const QString& title, Clock& clock)
        : texts_(lookupAppLocalizations(AppL10n::locale()))
    {
        const TestPhoneVerifierMetrics& m = kTestPhoneVerifierMetrics;
        setObjectName(QStringLiteral("test-phone-sheet"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(QMargins());
        layout->setSpacing(m.titleGap);
        layout->addWidget(new MerovinText(title, merovinFont(MerovinFontRole::subtitleBold), QColor(m.text), 0));
        TestPhoneVerifier::Options options;
        options.initialNumber = phone;
        options.cooldownSeconds = kSheetCooldownSeconds;
        options.locale = AppL10n::locale().tag();
        options.onVerified = [this](const QString& verified) { closeMerovinSheetWith(this, verified); };
        options.onCancel = [this] { closeMerovinSheet(this); };
        layout->addWidget(new TestPhoneVerifier(api, *texts_, std::move(options), clock));
    }

private:
    std::unique_ptr<AppLocalizations> texts_;
};

} // namespace

QCoro::Task<std::optional<QString>> showTestPhoneSheet(QWidget* context, TestPhonesHolder* api, QString phone,
                                                       QString title, Clock* clock)
{
    if (!api) {
        co_return std::nullopt;
    }
    Clock* timers = clock ? clock : &Clock::instance();
    QPointer<TestPhonesHolder> guarded(api);
    MerovinSheetBuilder builder = [guarded, phone, title, timers]() -> QWidget* {
        return new MerovinSheetChrome(guarded ? new TestPhoneSheet(*guarded, phone, title, *timers) : new QWidget);
    };
    QCoro::Task<std::optional<QString>> sheet = showMerovinSheet<QString>(context, std::move(builder));
    std::optional<QString> verified = co_await std::move(sheet);
    co_return verified;
}

} // namespace merovin
