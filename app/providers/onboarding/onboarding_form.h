#pragma once

#include "app/models/company_lookup.h"
#include "app/models/onboarding_answers.h"
#include "app/models/onboarding_prefill.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;
class UserDataProvider;

// What the onboarding page reads and writes for the signed-in person: the prefill from the users
// document, the register's lookup of a tax id and the save that completes onboarding.
class OnboardingForm {
public:
    explicit OnboardingForm(QPointer<UserDataProvider> provider);

    // Empty on any failure.
    QCoro::Task<OnboardingPrefill> prefill() const;
    // None for no match, nobody signed in, or any failure.
    QCoro::Task<std::optional<CompanyLookup>> lookup(QString country, QString taxId) const;
    // Saves in the application's scope, so the answers are kept when the page closes first; the person's
    // text of a failure, none when it was saved.
    QCoro::Task<std::optional<QString>> complete(OnboardingAnswers answers, const AppLocalizations* texts) const;

private:
    QPointer<UserDataProvider> provider_;
};

} // namespace merovin
