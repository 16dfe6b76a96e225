#pragma once

#include "app/models/company_lookup.h"
#include "app/screens/onboarding/country_catalogue.h"
#include "app/screens/screen_base.h"
#include "app/widgets/account/account_switch.h"
#include "platform/async/clock.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace merovin {

class MerovinButton;
class MerovinText;
class MerovinForm;
class MerovinSpinner;
class MerovinTextController;
class MerovinTextField;
class MerovinPickerBox;
class OnboardingForm;

// What the onboarding screen uses of the rest of the program.
struct OnboardingScreenServices {
    AccountSwitchContext switching;
    // The prefill, the register's lookup and the save; those of the switching provider by default.
    std::shared_ptr<OnboardingForm> onboarding;
    // Asks the router to run its redirect again.
    std::function<void()> refreshRouter;
};

// The page at /onboarding: full name, country, tax id with the register lookup (400 ms after the last valid
// change), business name and phone; Continue completes onboarding and asks the router to move on. A failure
// leaves every input and shows the banner. Its form rows are kept by key, so the tax id box made anew for
// another country, the found company and the banner keep the keyboard focus where it is.
class OnboardingScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit OnboardingScreen(OnboardingScreenServices services, QWidget* parent = nullptr);
    ~OnboardingScreen() override;

    bool saving() const { return saving_; }
    bool lookupRunning() const { return lookupRunning_; }
    const std::optional<CompanyLookup>& lookupResult() const { return lookupResult_; }
    const std::optional<CountryEntry>& country() const { return country_; }
    std::optional<QString> errorText() const { return errorText_; }
    void setCountry(const CountryEntry& country);
    // Validates and completes; nothing while saving.
    void finish();

private:
    QString countryCode() const;
    QCoro::Task<> loadPrefill();
    void onTaxIdChanged(const QString& text);
    QCoro::Task<> lookup(QString code, QString taxId);
    QCoro::Task<> runFinish();
    QCoro::Task<> pickCountry();
    void applyCountry(const CountryEntry& country);
    void refresh() override;
    QWidget* makeTaxRow();
    QWidget* makeFoundCard() const;

    OnboardingScreenServices services_;
    MerovinTextController* businessName_;
    MerovinTextController* fullName_;
    std::optional<CountryEntry> country_;
    MerovinTextController* phone_;
    MerovinTextController* taxId_;
    bool saving_ = false;
    TimerHandle debounce_;
    bool lookupRunning_ = false;
    std::optional<CompanyLookup> lookupResult_;
    // The country and id of the running lookup.
    std::optional<std::pair<QString, QString>> lookingUp_;
    std::optional<QString> lastFilledName_;
    std::optional<QString> errorText_;

    MerovinForm* form_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* frame_ = nullptr;
    // The rows made once, in order around the kept ones.
    QList<QWidget*> head_;
    QList<QWidget*> middle_;
    MerovinPickerBox* countryBox_ = nullptr;
    QPointer<MerovinSpinner> taxSpinner_;
    MerovinButton* submit_ = nullptr;
    TaskScope scope_{this};
    // The register lookup: a change of id or country cancels the one running.
    RestartableScope lookups_{scope_};
};

} // namespace merovin
