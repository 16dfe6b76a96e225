#pragma once

#include "platform/os/window_control.h"

#include <QStringList>

namespace merovin {

// Records what was asked of the window; `failOn` names a call that throws.
class FakeWindowControl final : public WindowControl {
public:
    QStringList calls;
    QString failOn;
    QSizeF minimumSize;
    QSizeF currentSize;
    bool visible = false;
    bool preventClose = false;
    bool titleBarHidden = false;
    bool minimized = false;
    bool maximized = false;
    bool destroyed = false;

    void ensureInitialized() override { record(QStringLiteral("ensureInitialized")); }
    QCoro::Task<> waitUntilReadyToShow() override
    {
        record(QStringLiteral("waitUntilReadyToShow"));
        co_return;
    }
    void setMinimumSize(const QSizeF& size) override
    {
        record(QStringLiteral("setMinimumSize"));
        minimumSize = size;
    }
    void setSize(const QSizeF& size) override
    {
        record(QStringLiteral("setSize"));
        currentSize = size;
    }
    QSizeF size() const override { return currentSize; }
    void center() override { record(QStringLiteral("center")); }
    void setTitleBarHidden(bool hidden, bool) override
    {
        record(QStringLiteral("setTitleBarHidden"));
        titleBarHidden = hidden;
    }
    void show() override
    {
        record(QStringLiteral("show"));
        visible = true;
    }
    void hide() override
    {
        record(QStringLiteral("hide"));
        visible = false;
    }
    void focus() override
    {
        record(QStringLiteral("focus"));
        visible = true;
    }
    bool isVisible() const override { return visible; }
    void setPreventClose(bool prevent) override
    {
        record(QStringLiteral("setPreventClose"));
        preventClose = prevent;
    }
    bool isPreventClose() const override { return preventClose; }
    void setSkipTaskbar(bool) override { record(QStringLiteral("setSkipTaskbar")); }
    void setResizable(bool) override { record(QStringLiteral("setResizable")); }
    bool isMinimized() const override { return minimized; }
    bool isMaximized() const override { return maximized; }
    void minimize() override
    {
        record(QStringLiteral("minimize"));
        minimized = true;
    }
    void restore() override
    {
        record(QStringLiteral("restore"));
        minimized = false;
        maximized = false;
    }
    void maximize() override
    {
        record(QStringLiteral("maximize"));
        maximized = true;
    }
    void setAlwaysOnTop(bool onTop) override
    {
        record(onTop ? QStringLiteral("alwaysOnTop:on") : QStringLiteral("alwaysOnTop:off"));
    }
    void destroy() override
    {
        record(QStringLiteral("destroy"));
        destroyed = true;
        visible = false;
    }
    void startDragging() override { record(QStringLiteral("startDragging")); }
    void sendEvent(const QString& name) { emit windowEvent(name); }
    void requestClose() { emit closeRequested(); }

private:
    void record(const QString& call);
};

} // namespace merovin
