#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "app/l10n/app_locale.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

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

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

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
    // Every name starts at the interface's start edge, whatever the direction of its own script.
    void alignRows();
    // Scrolls the list so that the chosen row sits in the middle of the view, as far as the list allows.
    void revealChoice();

    LocalizationProvider* provider_;
    std::function<void()> onBack_;
    QHBoxLayout* barRow_ = nullptr;
    MerovinBackButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    Row systemRow_{};
    std::vector<Row> languageRows_;
};

} // namespace merovin
