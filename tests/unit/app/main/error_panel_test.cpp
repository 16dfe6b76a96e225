/*
 * Checks that a view builder which throws yields a visible panel in place of the view, and that a
 * builder which succeeds has its widget passed through untouched. The log folder fixture lets the
 * reported failure be read back from the start-up log.
 */
#include "app/main/error_panel.h"
#include "tests/support/log_test_support.h"

#include <QLabel>
#include <QWidget>
#include <stdexcept>

namespace merovin {
namespace {

class ErrorPanel : public test::LogFolderTest {};

TEST_F(ErrorPanel, StandsInForAViewThatFailsToBuild)
{
    QWidget parent;
    QWidget* view =
        buildViewOrErrorPanel([](QWidget*) -> QWidget* { throw std::runtime_error("layout exploded"); }, &parent);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("error-panel"));
    EXPECT_EQ(view->parentWidget(), &parent);
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    // The exception's own text is the middle label, between two fixed ones, so the order matters
    // here.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Something went wrong"), QStringLiteral("layout exploded"),
                                  QStringLiteral("Please restart the application.")}));
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(0x14, 0x1A, 0x21));

    // The failure is reported like any toolkit error.
    StartupLog::init({});
    // The log was opened just above, after the first failure, hence a second throw with its own
    // message.
    buildViewOrErrorPanel([](QWidget*) -> QWidget* { throw std::runtime_error("second failure"); }, &parent);
    const QStringList written = messages(lines(QStringLiteral("startup.log")));
    EXPECT_TRUE(written.contains(QStringLiteral("[Crash] FrameworkError: second failure")));
}

TEST_F(ErrorPanel, AViewThatBuildsIsKept)
{
    QWidget parent;
    QWidget* built = nullptr;
    QWidget* view = buildViewOrErrorPanel([&](QWidget* p) { return built = new QWidget(p); }, &parent);
    EXPECT_EQ(view, built);
}

} // namespace
} // namespace merovin
