#pragma once

#include "app/models/onboarding_answers.h"

#include <QString>

namespace merovin::firestore {
class Map;
}

namespace merovin {

// The profile fields completing onboarding writes to users/<uid>: trimmed names, first and last name split at
// runs of white space, phone null when blank, needsOnboarding false and the time in epoch milliseconds.
firestore::Map onboardingProfileMap(const OnboardingAnswers& answers, qint64 nowMs);

} // namespace merovin
