#pragma once

#include <QWidget>
#include <any>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app/design/theme/merovin_sheet_metrics.h"

#include "platform/async/callback_awaitable.h"

class QVBoxLayout;

namespace merovin {

struct MerovinSheetOptions {
    bool barrierDismissible = true;
    int maxWidth = kSheetMetrics.maxWidth;
};

// Makes the sheet's content; the content is placed into the sheet and owned by it.
using MerovinSheetBuilder = std::function<QWidget*()>;

// Opens a sheet over the context's window and calls done once with the result it closed with (empty
// when dismissed, or when there is no window to open it in).
void openMerovinSheet(QWidget* context, const MerovinSheetBuilder& builder, const MerovinSheetOptions& options,
                      std::function<void(std::any)> done);

// Opens a sheet and completes with its raw result once it has closed.
QCoro::Task<std::any> showMerovinSheetAny(QWidget* context, MerovinSheetBuilder builder,
                                          MerovinSheetOptions options = {});

// The value of a raw sheet result, none when it holds no T.
template <typename T>
QCoro::Task<std::optional<T>> merovinSheetValue(QCoro::Task<std::any> raw)
{
    std::any result = co_await std::move(raw);
    if (const T* value = std::any_cast<T>(&result)) {
        co_return *value;
    }
    co_return std::nullopt;
}

// Opens a sheet (a centred dialog of capped width over a 70 % black barrier inside the desktop scope, a
// bottom sheet elsewhere) and completes with the value it was closed with, none when dismissed.
template <typename T>
QCoro::Task<std::optional<T>> showMerovinSheet(QWidget* context, MerovinSheetBuilder builder,
                                               MerovinSheetOptions options = {})
{
    return merovinSheetValue<T>(showMerovinSheetAny(context, std::move(builder), options));
}

// A flag answer where a dismissed sheet counts as false.
QCoro::Task<bool> merovinSheetFlag(QCoro::Task<std::optional<bool>> answer);

// Closes the sheet that holds the context with the result; nothing when no sheet holds it.
void closeMerovinSheet(QWidget* context, std::any result = {});

template <typename T>
void closeMerovinSheetWith(QWidget* context, T result)
{
    closeMerovinSheet(context, std::any(std::move(result)));
}

// True when the context lies in a desktop sheet opened by showMerovinSheet.
bool isInMerovinSheetRoute(const QWidget* context);

// Keeps the sheet that will hold `owner` from closing by Esc, barrier or back while allow answers false.
void addMerovinPopGuard(QWidget* owner, std::function<bool()> allow);

// Asks that the widget takes focus when its sheet opens.
void setMerovinAutofocus(QWidget* widget);

// The container of a sheet's content: a bordered card (desktop) or a bottom panel with a grab handle.
class MerovinSheetChrome : public QWidget {
    Q_OBJECT
public:
    explicit MerovinSheetChrome(QWidget* child = nullptr, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    bool desktopForm() const { return desktop_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    void applyForm();

    QWidget* child_;
    QVBoxLayout* layout_;
    QWidget* handle_ = nullptr;
    bool desktop_ = true;
};

} // namespace merovin
