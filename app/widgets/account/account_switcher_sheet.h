#pragma once

#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/sheet_base.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

class UserDataProvider;

// One account of the switcher: avatar initial, name (bold when current) and a check for the current one.
class AccountOption : public MerovinTapTarget {
    Q_OBJECT
public:
    AccountOption(const QString& name, bool current, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isCurrent() const { return current_; }

private:
    bool current_;
};

// The sheet of the switchable accounts; closes with the chosen account id.
class AccountSwitcherSheet : public SheetBase {
    Q_OBJECT
public:
    explicit AccountSwitcherSheet(QPointer<UserDataProvider> provider, QWidget* parent = nullptr);

private:
    void refresh() override;
    QWidget* buildFrame();

    QPointer<UserDataProvider> provider_;
};

// The settings row of the current account with a swap icon; empty without a current account or with fewer
// than two switchable accounts. A tap opens the switcher sheet.
class AccountSwitcherRow : public MerovinTapTarget {
    Q_OBJECT
public:
    AccountSwitcherRow(QPointer<UserDataProvider> provider, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isShown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool shown_ = false;
};

} // namespace merovin
