/*
 * Starts prints through PdfPrinting and records what its callback is told. With the print library
 * beside the program, a dialog opens as a child of the window, and the test ends it by rejecting
 * it or by destroying the window. With an empty folder instead, the failure text has to arrive
 * without a dialog.
 */
#include "tests/support/event_pump.h"

#include "platform/pdf/pdf_printing.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {
namespace {

// What the print's `done` was told, each time.
struct Answers {
    // A list and not a single value, so that a second answer to the same print shows up as a size
    // of 2.
    std::vector<std::optional<QString>> told;
    std::function<void(std::optional<QString>)> sink()
    {
        return [this](std::optional<QString> failure) { told.push_back(std::move(failure)); };
    }
};

TEST(PdfPrinting, TheDialogFromTheLibraryBesideTheProgramAnswersOnceWhenCancelledOrGoneWithItsWindow)
{
    PdfPrinting beside(QCoreApplication::applicationDirPath());
    for (const bool cancelled : {true, false}) {
        auto window = std::make_unique<QWidget>();
        Answers answers;
        beside.printWithDialog(QByteArrayLiteral("%PDF-1.4"), QStringLiteral("poster"), window.get(), answers.sink());
        auto* dialog = window->findChild<QDialog*>();
        ASSERT_NE(dialog, nullptr) << "the dialog opens over its window";
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(answers.told.empty()) << "nothing is told while the dialog is open";
        if (cancelled) {
            dialog->reject();
        } else {
            // The dialog is a child of the window and is deleted with it, so the raw pointer must
            // not be used after this.
            window.reset();
        }
        // Lets queued events run, so a late answer, or a second one, has arrived before the count
        // is checked.
        test::drainEvents();
        ASSERT_EQ(answers.told.size(), 1u) << (cancelled ? "cancelled" : "gone with its window");
        EXPECT_EQ(answers.told.front(), std::nullopt);
    }
}

TEST(PdfPrinting, WithoutTheLibraryThePrintFailsAtOnceSayingWhy)
{
    const QTemporaryDir empty;
    PdfPrinting missing(empty.path());
    QWidget window;
    Answers answers;
    missing.printWithDialog(QByteArrayLiteral("%PDF-1.4"), QStringLiteral("poster"), &window, answers.sink());
    // No events are run before this check, so the answer must come before printWithDialog returns.
    ASSERT_EQ(answers.told.size(), 1u);
    ASSERT_TRUE(answers.told.front().has_value());
    EXPECT_TRUE(answers.told.front()->contains(QStringLiteral("merovin_platform_print")))
        << answers.told.front()->toStdString();
    EXPECT_EQ(window.findChild<QDialog*>(), nullptr);
}

} // namespace
} // namespace merovin
