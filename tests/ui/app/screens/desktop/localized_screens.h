#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/localization_provider.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/desktop/language_settings_screen_desktop.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

namespace merovin::test {

// Screens shown in one language, saved as PNG files under l10n_png/ for review; restores English afterwards.
class LocalizedScreens : public testing::Test {
protected:
    void chooseLocale(const AppLocale& locale)
    {
        ensureMerovinFonts();
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        provider_.setLocale(locale);
        outDir_ = QDir(qEnvironmentVariable("MEROVIN_BIN_DIR", QDir::tempPath())).filePath("l10n_png");
        QDir().mkpath(outDir_);
    }
    void TearDown() override
    {
        setMerovinToastTiming({});
        PreferencesStore::setInstance(nullptr);
        AppL10n::setLocale({"en"});
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void save(QWidget* w, const QString& name)
    {
        drainEvents(5);
        EXPECT_TRUE(w->grab().save(QDir(outDir_).filePath(name + ".png")));
    }
    // A themed window in the chosen language holding a desktop page with an empty state.
    std::unique_ptr<QWidget> pageWindow(const QString& title, const QString& emptyText)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(900, 640);
        applyMerovinTheme(window.get(), merovinKitTheme());
        new LocalizationScope(window.get(), &provider_);
        auto* scope = new MerovinDesktopScope(nullptr, window.get());
        scope->setGeometry(window->rect());
        MerovinPageData page;
        page.title = title;
        page.body = new MerovinEmptyState(MerovinIcon::outlined("inbox"), emptyText);
        scope->setChild(new MerovinPage(page));
        window->show();
        drainEvents(5);
        return window;
    }
    // Single-line labels that are shown must fit their text.
    static void expectNoClippedLabel(QWidget* root)
    {
        for (auto* label : root->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty())
                continue;
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width() + 1) << label->text().toStdString();
        }
        // Wrapped kit texts get the height their lines need.
        for (auto* text : root->findChildren<MerovinText*>()) {
            if (text->isVisibleTo(root) && text->hasHeightForWidth()) {
                EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
            }
        }
    }

    // The desktop language page filling a themed `root` of `size`, shown and saved as `name`.
    DesktopLanguageScreen* showDesktopLanguagePage(QWidget& root, QSize size, const QString& name)
    {
        applyMerovinTheme(&root, merovinKitTheme());
        new LocalizationScope(&root, &provider_);
        auto* page = new DesktopLanguageScreen(&provider_, &root);
        root.resize(size);
        page->resize(root.size());
        root.show();
        save(&root, name);
        return page;
    }
    // Shows a success toast over a page window, saves it as `name` and checks that no label is cut.
    void expectToastFits(const QString& pageTitle, const QString& emptyText, const QString& title,
                         const QString& message, const QString& name)
    {
        auto window = pageWindow(pageTitle, emptyText);
        MerovinToastOptions options;
        options.tone = MerovinToastTone::success;
        options.title = title;
        showMerovinToast(window->findChild<MerovinPage*>(), message, options);
        save(window.get(), name);
        expectNoClippedLabel(window.get());
    }
    // Whether a kit button under `root` reads `label`.
    static bool hasButtonLabelled(QWidget* root, const QString& label)
    {
        for (auto* button : root->findChildren<MerovinButton*>()) {
            if (button->label() == label)
                return true;
        }
        return false;
    }
    // Shown kit buttons are at least as wide as their labels need.
    static void expectButtonsFitTheirLabels(QWidget* root)
    {
        for (auto* button : root->findChildren<MerovinButton*>()) {
            if (button->isVisibleTo(root)) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->label().toStdString();
            }
        }
    }

    LocalizationProvider provider_;
    QString outDir_;
};

} // namespace merovin::test
