#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "app/l10n/app_localizations.h"
#include "app/l10n/kit_localizations_fallback.h"

namespace merovin {
namespace {

// The toolkit's own labels come from its Arabic translation once the fallback's translator is installed.
TEST(KitTranslations, ArabicToolkitLabelsFollowTheLanguage)
{
    EXPECT_EQ(KitLocalizationsFallback::load({"en"}), nullptr);
    auto translator = KitLocalizationsFallback::load({"ar"});
    ASSERT_NE(translator, nullptr) << "qtbase_ar.qm is missing: run scripts/setup";
    QCoreApplication::installTranslator(translator.get());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf16(u"ألغِ"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QString::fromUtf16(u"حسنًا"));
    QCoreApplication::removeTranslator(translator.get());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// The French save and cancel keys answer the toolkit's own French labels.
TEST(KitTranslations, FrenchButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"fr"});
    ASSERT_NE(translator, nullptr) << "qtbase_fr.qm is missing: run scripts/setup";
    QCoreApplication::installTranslator(translator.get());
    const auto fr = lookupAppLocalizations({"fr"});
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), fr->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), fr->editMemberCancel());
    EXPECT_EQ(fr->terminalRegisterAction(), fr->editMemberSave());
    QCoreApplication::removeTranslator(translator.get());
}

// The Spanish save and cancel keys answer the toolkit's own Spanish labels.
TEST(KitTranslations, SpanishButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"es"});
    ASSERT_NE(translator, nullptr) << "qtbase_es.qm is missing: run scripts/setup";
    QCoreApplication::installTranslator(translator.get());
    const auto es = lookupAppLocalizations({"es"});
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), es->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), es->editMemberCancel());
    QCoreApplication::removeTranslator(translator.get());
}

// A regional variant without a toolkit translation of its own takes its language's one in the same script only.
TEST(KitTranslations, RegionalVariantTakesItsLanguagesToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"pt", "", "PT"});
    ASSERT_NE(translator, nullptr) << "qtbase_pt_BR.qm is missing: run scripts/setup";
    EXPECT_TRUE(translator->filePath().endsWith(u"qtbase_pt_BR.qm")) << translator->filePath().toStdString();
    QCoreApplication::installTranslator(translator.get());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    QCoreApplication::removeTranslator(translator.get());
    // Serbian in Latin script never falls back to a Cyrillic translation.
    const auto serbian = KitLocalizationsFallback::load({"sr", "Latn"});
    EXPECT_TRUE(serbian == nullptr || !serbian->filePath().endsWith(u"qtbase_sr.qm"));
}

} // namespace
} // namespace merovin
