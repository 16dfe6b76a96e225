#pragma once

#include <QWidget>

namespace merovin {

class LanguageSettingsScreen;
class LocalizationProvider;

// The language picker as a desktop page: the compact screen in a column capped at 880 px, aligned to the top
// start, with a 1 px rule under its app bar across the full page width.
class DesktopLanguageScreen : public QWidget {
    Q_OBJECT

public:
    explicit DesktopLanguageScreen(LocalizationProvider* provider, QWidget* parent = nullptr);

    LanguageSettingsScreen* screen() const { return screen_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The back button follows the shell's back scope.
    void refreshBack();

    LanguageSettingsScreen* screen_;
    QWidget* rule_;
};

} // namespace merovin
