/*
 * Decides whether a signed-in person still has to go through onboarding, and collects the values
 * that prefill its form. The two coroutines read the document through the caller's reader under
 * one time limit and hand the result to functions that do no I/O and take the time as an argument.
 * A failed read becomes a fallback answer; only cancellation is passed on.
 */
#include "app/services/onboarding/onboarding_gate.h"

#include "app/services/cloud/cloud_clients.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/json/document_value.h"

namespace merovin {

namespace {

constexpr qint64 kReadLimitMs = 3000;
constexpr qint64 kOneHourMs = 3'600'000;

// Absent, non-text and blank values are the same to the caller: "  Acme " gives "Acme", "   "
// gives none.
std::optional<QString> trimmedText(const firestore::Map& document, const char* key)
{
    const firestore::Value* value = document.find(key);
    if (!value || !value->isString()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value->asString()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

OnboardingAccount onboardingAccountOf(const auth::AuthUser& user)
{
    OnboardingAccount account;
    for (const std::string& provider : user.linkedProviderIds) {
        account.isOAuth = account.isOAuth || provider == "google.com" || provider == "apple.com";
    }
    account.isOAuth = account.isOAuth || user.providerId == "google.com" || user.providerId == "apple.com";
    // Zero or less counts as an unknown creation time, which makes the first-hour rule answer
    // false.
    if (user.createdAtMs > 0) {
        account.createdAtMs = user.createdAtMs;
    }
    return account;
}

std::optional<OnboardingAccount> currentOnboardingAccount(const CloudClients& clients)
{
    try {
        const auto user = clients.currentUser();
        if (!user) {
            return std::nullopt;
        }
        return onboardingAccountOf(*user);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Created at 1,000,000 ms, the account is in its first hour at 4,599,999 and no longer at
// 4,600,000. Without an account or a creation time the answer is false.
bool onboardingFirstHour(const std::optional<OnboardingAccount>& account, qint64 nowMs)
{
    return account && account->createdAtMs && nowMs - *account->createdAtMs < kOneHourMs;
}

bool needsOnboardingFrom(bool readFailed, const std::optional<firestore::Map>& document,
                         const std::optional<OnboardingAccount>& account, qint64 nowMs)
{
    // Must come before the document test: after a failed read the document is none too, and an
    // OAuth account would be taken for one that has no document.
    if (readFailed) {
        return onboardingFirstHour(account, nowMs);
    }
    // An existing document settles it alone: a missing or non-boolean flag means false, whatever
    // the account's age or provider.
    if (document) {
        const firestore::Value* flag = document->find("needsOnboarding");
        return flag && flag->isBoolean() && flag->asBool();
    }
    if (account && account->isOAuth) {
        return true;
    }
    return onboardingFirstHour(account, nowMs);
}

OnboardingPrefill onboardingPrefillFrom(const firestore::Map& document)
{
    return OnboardingPrefill{trimmedText(document, "companyName"), trimmedText(document, "phone"),
                             trimmedText(document, "country")};
}

QCoro::Task<bool> resolveNeedsOnboarding(OnboardingReader reader, OnboardingAccountSource account)
{
    std::optional<firestore::Map> document;
    bool failed = false;
    try {
        document = co_await withTimeout(reader(), kReadLimitMs);
    } catch (...) {
        // Cancellation is no failed read; it goes on to the caller instead of becoming an answer.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        failed = true;
    }
    std::optional<OnboardingAccount> who;
    try {
        who = account ? account() : std::nullopt;
    } catch (...) {
        // Synchronous: nobody signed in.
        who.reset();
    }
    co_return needsOnboardingFrom(failed, document, who, Clock::instance().nowMs());
}

QCoro::Task<OnboardingPrefill> resolveOnboardingPrefill(OnboardingReader reader)
{
    try {
        const std::optional<firestore::Map> document = co_await withTimeout(reader(), kReadLimitMs);
        if (!document) {
            co_return OnboardingPrefill{};
        }
        co_return onboardingPrefillFrom(*document);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        co_return OnboardingPrefill{};
    }
}

} // namespace merovin
