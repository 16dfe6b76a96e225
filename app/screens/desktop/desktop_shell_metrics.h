#pragma once

namespace merovin::shell {

// The desktop frame's sizes, in logical pixels.
inline constexpr int kSidebarCollapsed = 72;
inline constexpr int kSidebarExpanded = 248;
inline constexpr int kStripHeight = 50;
inline constexpr int kCaptionButtonsWidth = 138;
inline constexpr int kToggleSize = 40;
inline constexpr int kToggleIcon = 20;
inline constexpr int kLogoHeight = 22;
inline constexpr int kHostedColumn = 880;
inline constexpr int kHostedRuleTop = 55;
inline constexpr int kRule = 1;
inline constexpr int kStripInset = 16; // before the strip's leading view
inline constexpr int kNavSide = 12;    // beside the sidebar's tiles
inline constexpr int kNavSideCollapsed = 8;
inline constexpr int kNavTileGap = 4;
inline constexpr int kAvatar = 32;
inline constexpr int kSidebarTop = 8;       // above the destinations
inline constexpr int kSidebarFooterGap = 8; // between the rule and the footer
inline constexpr int kSidebarBottom = 12;   // below the account tile

inline constexpr int sidebarWidth(bool collapsed)
{
    return collapsed ? kSidebarCollapsed : kSidebarExpanded;
}

} // namespace merovin::shell
