/*
 * Puts a reader screen into a real window and gives it services backed by plain fixture members.
 * The base fixture runs the card reader holder and the tool; this one adds the window, the context
 * the holder reads and the callbacks a screen calls. Tests steer both by changing members such as
 * readerOrder_ or saveFails_, and read the outcome from the recorded lists. The window has to go
 * before the holder, as its widgets may still use it.
 */
#pragma once

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/screens/reader/reader_screen_services.h"
#include "platform/json/document_value.h"
#include "tests/support/event_pump.h"
#include "tests/support/reader_tool_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

namespace merovin::test {

inline TemplateRecord templateRecord(const char* id, const char* name, const char* type = "generic")
{
    TemplateRecord r;
    r.set("id", firestore::Value(std::string(id)));
    r.set("name", firestore::Value(std::string(name)));
    r.set("type", firestore::Value(std::string(type)));
    return r;
}

// A reader screen in a shown desktop window over the real reader state holder (fake clock) and the real
// stand-in tool (real clock), with a scenario file, its own logs and control socket, and in-memory
// preferences as the process-wide store.
class ReaderScreenFixture : public ReaderToolFixture {
protected:
    // The base SetUp reads this flag when it creates the preferences, and its TearDown reads it
    // again to clear the store, so it is set before either runs.
    ReaderScreenFixture() { preferencesAsProcessStore_ = true; }

    void SetUp() override
    {
        ReaderToolFixture::SetUp();
        // The base failed, so the holder may be missing. window_ stays null, which TearDown can
        // handle.
        if (HasFatalFailure()) {
            return;
        }
        setMerovinToastTiming({0});

        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 900);
        window_->setAutoFillBackground(true);
        QPalette colours = window_->palette();
        colours.setColor(QPalette::Window, palette::color(palette::kPage));
        window_->setPalette(colours);
        scope_ = new MerovinDesktopScope(new QWidget, window_.get());
        // Sized once to the window's 1000 by 900; no layout is set here to make it follow a later
        // resize.
        scope_->setGeometry(window_->rect());
        window_->show();
        drainEvents(1);
    }

    void TearDown() override
    {
        // Destroys the screen while holder_ and the members behind its callbacks still exist. The
        // drain then carries out deferred deletes before the base disposes of the holder.
        window_.reset();
        drainEvents(2);
        ReaderToolFixture::TearDown();
        // The timing set in SetUp is not part of the window and would otherwise reach later tests
        // in the same process.
        setMerovinToastTiming({});
    }

    // Runs once, inside the base SetUp and before window_ exists. The callbacks read the members
    // when called, so a test can still change templates_, activeIds_ or readerOrder_ afterwards.
    CardReaderContext readerContext() override
    {
        CardReaderContext context;
        context.account = [this] {
            ReaderAccountInputs inputs;
            inputs.effectiveAccountId = QStringLiteral("acct-1");
            inputs.templateReaderOrder = readerOrder_;
            return std::optional<ReaderAccountInputs>(inputs);
        };
        context.templates = [this] { return std::optional<TemplateList>(templates_); };
        context.selectedTemplateIds = [this] { return std::optional<QStringList>(activeIds_); };
        return context;
    }

    // Starts reading with a callback standing for the shell's, and waits for the connection.
    void startAndConnect()
    {
        // Records each payload and marks the card complete in the same call, so no processing time
        // passes in between.
        holder_->startReading([this](const QString& payload, const std::optional<QString>&) {
            shellReads_.append(payload);
            holder_->markCardProcessingComplete();
        });
        // The holder's waits run on the fake clock, which moves only while pumpUntil turns. The
        // main log is added to the message on a timeout.
        ASSERT_TRUE(pumpUntil([this] { return holder_->isConnected() && holder_->isPolling(); }))
            << mainLog().toStdString();
    }

    // The result holds a raw pointer to the holder and callbacks bound to this fixture, so it must
    // not be used after the test.
    ReaderScreenServices services()
    {
        ReaderScreenServices s;
        s.reader = holder_.get();
        s.isEmployee = [this] { return employee_; };
        s.readerOrder = [this] { return readerOrder_; };
        s.saveReaderOrder = [this](QStringList ids) -> QCoro::Task<> {
            if (saveFails_) {
                // Thrown before anything is stored, so a failed save leaves both lists as they
                // were. In a coroutine the exception reaches the caller when the task is awaited,
                // not at the call.
                throw std::runtime_error("Permission denied");
            }
            readerOrder_ = ids;
            savedOrders_.append(ids);
            co_return;
        };
        s.templates = [this] { return templates_; };
        s.selectedTemplateIds = [this] { return std::optional<QStringList>(activeIds_); };
        s.preferences = preferences_;
        s.navigate = [this](const QString& location) { locations_.append(location); };
        return s;
    }

    // Places `widget` as the window's page.
    template <typename T>
    T* show(T* widget)
    {
        scope_->setChild(widget);
        drainEvents();
        return widget;
    }

    QString toastText() const
    {
        auto* toast = window_->findChild<MerovinToastView*>(QStringLiteral("merovin-toast"));
        // An empty string stands for no toast as well as for a dismissed one.
        return toast != nullptr && !toast->dismissed() ? toast->accessibleDescription() : QString();
    }

    MerovinButton* buttonLabelled(const QString& label) const
    {
        for (MerovinButton* button : window_->findChildren<MerovinButton*>()) {
            // isVisible is also false when a parent is hidden, so buttons on hidden pages are
            // passed over. The first match wins, and callers must expect null.
            if (button->label() == label && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }

    void render(const QString& file)
    {
        // Lets pending layout and posted events run first, so the picture shows the screen's
        // present state.
        drainEvents();
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + QStringLiteral("/reader_png");
        QDir().mkpath(folder);
        window_->grab().save(folder + QLatin1Char('/') + file);
    }

    std::unique_ptr<QWidget> window_;
    MerovinDesktopScope* scope_ = nullptr;
    TemplateList templates_;
    QStringList activeIds_;
    QStringList readerOrder_;
    bool employee_ = false;
    bool saveFails_ = false;
    // Gets one entry per successful save, while readerOrder_ holds just the latest order.
    QList<QStringList> savedOrders_;
    QStringList locations_;
    QStringList shellReads_;
};

} // namespace merovin::test
