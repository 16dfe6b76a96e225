/*
 * Checks how the holder name for the preview is picked from a user document or the account name,
 * and that the row labels match the English catalogue.
 */
#include "app/l10n/app_localizations.h"
#include "app/widgets/pass_preview/preview_identity.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

firestore::Map userWith(std::initializer_list<std::pair<std::string, firestore::Value>> fields)
{
    firestore::Map map;
    for (const auto& [key, value] : fields) {
        map.set(key, value);
    }
    return map;
}

TEST(PreviewIdentity, HolderNameFromTheUserDocumentThenTheAccount)
{
    // A displayName of spaces counts as missing, so the search moves on to name, which is returned
    // trimmed.
    const auto blankDisplay = userWith({{"displayName", firestore::Value(std::string("  "))},
                                        {"name", firestore::Value(std::string("  Ana Horvat "))}});
    EXPECT_EQ(previewHolderName(blankDisplay, QStringLiteral("Account")), QStringLiteral("Ana Horvat"));
    // A number is skipped, not turned into "7", and the account name takes over.
    const auto numeric = userWith({{"displayName", firestore::Value(int64_t(7))}});
    EXPECT_EQ(previewHolderName(numeric, QStringLiteral(" Ivo ")), QStringLiteral("Ivo"));
    // A blank account name gives no value at all, not an empty string.
    EXPECT_FALSE(previewHolderName(std::nullopt, QStringLiteral("   ")).has_value());
    EXPECT_FALSE(previewHolderName(std::nullopt, std::nullopt).has_value());
}

TEST(PreviewIdentity, RowLabelsComeFromTheCatalogue)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    EXPECT_EQ(passRowLabelsFor(*texts),
              (PassRowLabels{QStringLiteral("Member Name"), QStringLiteral("Points"), QStringLiteral("Stamps")}));
}

} // namespace
} // namespace merovin
