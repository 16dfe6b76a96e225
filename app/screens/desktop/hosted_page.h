#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace merovin {

// Hosts a compact screen in the desktop shell: desktop scope and the kit's dark theme around it.
class MobileScreenHost : public QWidget {
    Q_OBJECT
public:
    explicit MobileScreenHost(QWidget* hosted, QWidget* parent = nullptr);
};

// A compact screen in a column of at most 880 px aligned to the top start; with `rule`, a 1 px line
// across the full width at 55 px underlines the screen's own app bar.
class HostedPhoneColumn : public QWidget {
    Q_OBJECT
public:
    HostedPhoneColumn(QWidget* hosted, bool rule, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* rule_ = nullptr;
};

// A hosted compact screen as a desktop page: titled (a kit page) or untitled (the hosted column). It holds
// the member opener of the screens inside: a member opened there goes to /members/<id> in the shell.
class HostedPage : public QWidget {
    Q_OBJECT
public:
    HostedPage(const std::optional<QString>& title, QWidget* hosted, bool rule = false, QWidget* parent = nullptr);
};

// The template a hosted screen works on: the account's template with the selected id ("id", else
// "templateId"), else the stored data with "id" set; none without a selection.
std::optional<Json> resolveActiveTemplate(const std::optional<Json>& storedData,
                                          const std::optional<QString>& selectedId, const Json& templates);

} // namespace merovin
