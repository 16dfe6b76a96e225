#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "app/l10n/app_locale.h"

class QLabel;
class QPushButton;

namespace merovin {

class AppLocalizations;
class LocalizationProvider;
class MerovinBackButton;

// The language picker: "System" (follow the operating system) or one of the application languages, each named
// in its own script. Tapping a row changes the language at once; the screen stays open and re-labels itself.
class LanguageSettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit LanguageSettingsScreen(LocalizationProvider* provider, QWidget* parent = nullptr);

    // Shows the back button of the enclosing back scope; without one there is none.
    void setBackAction(std::function<void()> onBack);

private:
    struct Row {
        QPushButton* button;
        QLabel* label;
        QLabel* check;
        AppLocale locale; // unused for the system row
    };

    Row makeRow(QWidget* group, const QString& objectName);
    void refresh();
    void showRow(const Row& row, const QString& text, bool selected);

    LocalizationProvider* provider_;
    std::function<void()> onBack_;
    MerovinBackButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    Row systemRow_{};
    std::vector<Row> languageRows_;
};

} // namespace merovin
