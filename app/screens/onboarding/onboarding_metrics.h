#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the onboarding screen: its bar, the form column and the found-company card.
struct OnboardingMetrics {
    QMargins barPadding{16, 8, 8, 8};
    QMargins bodyPadding{24, 24, 24, 24};
    int formMinWidth = 320;
    int formMaxWidth = 440;
    int formGap = 16;
    int taxGap = 8;
    int taxSpinner = 18;
    int submitHeight = 48;
    QMargins companyPadding{16, 12, 16, 12};
    int companyGap = 12;
    int companyTextGap = 2;
    int companyRadius = 12;
    int companyIcon = 22;
};

inline constexpr OnboardingMetrics kOnboardingMetrics{};

} // namespace merovin
