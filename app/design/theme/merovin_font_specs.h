#pragma once

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// The fonts off the type scale of the screen and widget families whose metrics live beside their code, each
// named for its use.

// The sign-in screen.
inline constexpr MerovinFontSpec kSignInTitleFont{28, 700};
inline constexpr MerovinFontSpec kSignInCheckEmailFont{20, 600};
inline constexpr MerovinFontSpec kSignInCodeFont{22, 600, true, 8}; // the sign-in code, spaced out
inline constexpr MerovinFontSpec kSignInProgressFont{15, 500};
inline constexpr MerovinFontSpec kSignInButtonFont{15, 500};
inline constexpr MerovinFontSpec kSignInSmallFont{13, 500}; // field labels and the smaller text links
inline constexpr MerovinFontSpec kSignInDividerFont{12, 500};

// The account switcher and avatar.
inline constexpr MerovinFontSpec kAccountOptionNameFont{16, 500};     // the current account's is subtitleBold
inline constexpr MerovinFontSpec kAccountAvatarInitialFont{0.8, 700}; // size as a share of the radius

// The activity feed.
inline constexpr MerovinFontSpec kActivityHeadlineFont{15, 500};
inline constexpr MerovinFontSpec kActivityChipFont{13, 500};

// The campaigns page and wizard.
inline constexpr MerovinFontSpec kCampaignPillFont{10, 700};
inline constexpr MerovinFontSpec kCampaignCaptionFont{11};
inline constexpr MerovinFontSpec kCampaignStrongCaptionFont{11, 600};

// The compact member pages.
inline constexpr MerovinFontSpec kCompactQrHolderFont{17, 600};
inline constexpr MerovinFontSpec kCompactInfoCaptionFont{11, 600};

// The template designer's step chips.
inline constexpr MerovinFontSpec kDesignerChipFont{13, 500};
inline constexpr MerovinFontSpec kDesignerCurrentChipFont{13, 700};

// The loyalty history, dialogs and tap panel.
inline constexpr MerovinFontSpec kLoyaltyHistoryTitleFont{18, 600};
inline constexpr MerovinFontSpec kLoyaltyDialogTitleFont{20, 600};
inline constexpr MerovinFontSpec kLoyaltyStampBadgeFont{13, 700};
inline constexpr MerovinFontSpec kLoyaltyTapLineFont{13, 500};

// The tap's result dialog.
inline constexpr MerovinFontSpec kScanResultValueFont{15, 500};
inline constexpr MerovinFontSpec kScanResultLoyaltyValueFont{15, 700};
inline constexpr MerovinFontSpec kScanResultReasonFont{16, 400};

// The test phone sheet.
inline constexpr MerovinFontSpec kTestPhoneNumberFont{15, 500};

// The compact template wizard.
inline constexpr MerovinFontSpec kWizardHeadlineFont{24, 800}; // the intro's and the AI steps' headlines
inline constexpr MerovinFontSpec kWizardPageTitleFont{20, 800};
inline constexpr MerovinFontSpec kWizardAvatarLetterFont{16, 800};
inline constexpr MerovinFontSpec kWizardSegmentFont{12, 500}; // the chosen segment's is captionBold
inline constexpr MerovinFontSpec kWizardStepFont{12, 600, false, 0.3};
inline constexpr MerovinFontSpec kWizardAccountCaptionFont{10, 600, false, 0.4};
inline constexpr MerovinFontSpec kWizardLinkChipFont{10, 600};
inline constexpr MerovinFontSpec kWizardIntroPassLabelFont{8, 700, false, 1}; // the intro step's sample pass
inline constexpr MerovinFontSpec kWizardIntroPassPointsFont{22, 800};
inline constexpr MerovinFontSpec kWizardFacebookGlyphFont{1.1, 800}; // size as a share of the mark's height

// The sign-up QR poster, in hundredths of its width (the badge's initial as a share of the badge).
inline constexpr MerovinFontSpec kPosterHostFont{3.4, 500};
inline constexpr MerovinFontSpec kPosterPassNameFont{6, 700};
inline constexpr MerovinFontSpec kPosterHeadingFont{6.5, 800};
inline constexpr MerovinFontSpec kPosterScanFont{7.5, 800};
inline constexpr MerovinFontSpec kPosterButtonFont{5.5, 800};
inline constexpr MerovinFontSpec kPosterMinimalScanFont{7, 800};
inline constexpr MerovinFontSpec kPosterMinimalNameFont{4, 500};
inline constexpr MerovinFontSpec kPosterBoldNameFont{6.5, 800};
inline constexpr MerovinFontSpec kPosterBadgeInitialFont{0.45, 700};

} // namespace merovin
