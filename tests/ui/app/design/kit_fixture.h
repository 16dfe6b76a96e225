#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_toast.h"
#include "tests/support/event_pump.h"

// A shown window whose content sits in the desktop scope.
class KitWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new QWidget;
        window->resize(900, 700);
        scope = new merovin::MerovinDesktopScope(new QWidget, window);
        scope->setGeometry(window->rect());
        content = scope->child();
        window->show();
        window->activateWindow();
        merovin::test::drainEvents(1);
    }
    void TearDown() override
    {
        delete window;
        merovin::setMerovinToastTiming({});
        merovin::test::drainEvents(1);
    }
    QList<merovin::MerovinSheetRoute*> routes() const
    {
        auto* layer = merovin::MerovinOverlayLayer::existingOf(window);
        return layer ? layer->routes() : QList<merovin::MerovinSheetRoute*>();
    }

    QWidget* window = nullptr;
    merovin::MerovinDesktopScope* scope = nullptr;
    QWidget* content = nullptr;
};
