/*
 * Carries five onboarding answers as plain strings that start out empty.
 */
#pragma once

#include <QString>

namespace merovin {

struct OnboardingAnswers {
    QString companyName;
    QString country; // ISO alpha-2
    QString fullName;
    QString phone;
    QString taxId;
};

} // namespace merovin
