/*
 * Builds a shown 900 by 700 window before each test and deletes it afterwards. Tests put their
 * widgets in content_, drain events to let clicks take effect, and find the sheets that opened
 * through routes().
 */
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
        window_ = new QWidget;
        window_->resize(900, 700);
        scope_ = new merovin::MerovinDesktopScope(new QWidget, window_);
        scope_->setGeometry(window_->rect());
        content_ = scope_->child();
        window_->show();
        window_->activateWindow();
        // Showing and activating finish through events, so these are drained before the test body
        // starts.
        merovin::test::drainEvents(1);
    }
    void TearDown() override
    {
        delete window_;
        // A default-constructed timing is put back so that one test's toast timing does not reach
        // the next.
        merovin::setMerovinToastTiming({});
        merovin::test::drainEvents(1);
    }
    QList<merovin::MerovinSheetRoute*> routes() const
    {
        auto* layer = merovin::MerovinOverlayLayer::existingOf(window_);
        return layer ? layer->routes() : QList<merovin::MerovinSheetRoute*>();
    }

    QWidget* window_ = nullptr;
    merovin::MerovinDesktopScope* scope_ = nullptr;
    QWidget* content_ = nullptr;
};
