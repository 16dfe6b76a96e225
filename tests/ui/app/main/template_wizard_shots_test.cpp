/*
 * Clicks through the whole template wizard, from the intro to the live QR page, and saves a
 * numbered picture at each stop. Fixed answers replace the file dialog and the position source, so
 * the run does not depend on either. Clicks wait for their target and then pause; shots pause
 * again before grabbing the screen, and longer pauses stand where content needs time to arrive.
 */
#include "app/design/widgets/merovin_text_field.h"
#include "app/main/template_wizard_screens.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "demo_root_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace merovin::test {
namespace {

// Saves every page of the wizard as a PNG of the 420 × 860 window, signed in as the demo owner. Runs only
// when MEROVIN_WIZARD_SHOTS names the folder (under a real display, e.g. xvfb-run).
class TemplateWizardShots : public DemoRootFixture {
protected:
    TemplateWizardScreen* wizard() const { return top_->window()->findChild<TemplateWizardScreen*>(); }
    QWidget* find(const QString& key) const
    {
        // Searches the wizard's whole window and not just the wizard, so a sheet or dialog
        // parented elsewhere in it is found too.
        return wizard() != nullptr ? wizard()->window()->findChild<QWidget*>(key) : nullptr;
    }
    void settle(int ms = 400)
    {
        // The condition never holds, so the full time passes. A click followed by a shot thus
        // pauses twice, 800 ms with the default.
        waitFor([] { return false; }, ms);
    }
    void click(const QString& key)
    {
        ASSERT_TRUE(waitFor([&] {
            QWidget* widget = find(key);
            return widget != nullptr && widget->isVisible() && !widget->rect().isEmpty();
        })) << key.toStdString();
        QWidget* widget = find(key);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void type(const QString& key, const QString& text)
    {
        // Does not wait as click does; the field must already be on the page.
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        ASSERT_NE(field, nullptr) << key.toStdString();
        auto* editor = qobject_cast<QLineEdit*>(field->editorWidget());
        QString typed = text;
        // A newline at the end asks for the Return key: cafe-nord.example plus a newline types the
        // address and then submits it.
        const bool submit = typed.endsWith(QLatin1Char('\n'));
        typed.remove(QLatin1Char('\n'));
        QTest::keyClicks(editor, typed);
        if (submit) {
            QTest::keyClick(editor, Qt::Key_Return);
        }
        settle();
    }
    void shot(const QString& name)
    {
        settle();
        QWidget* window = top_->window();
        // Grabs what the display shows, so anything covering the window would be in the picture as
        // well.
        window->screen()
            ->grabWindow(window->winId())
            .save(folder_ + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
    QString folder_;
};

QByteArray sampleLogo()
{
    QImage logo(360, 120, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x11, 0x11, 0x11));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(10, 10, 100, 100));
    painter.setFont(QFont(QStringLiteral("Sans"), 44, QFont::Bold));
    painter.setPen(QColor(0x11, 0x11, 0x11));
    painter.drawText(QRect(120, 0, 240, 120), Qt::AlignVCenter, QStringLiteral("Nord"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

TEST_F(TemplateWizardShots, EveryPageAt420By860)
{
    folder_ = qEnvironmentVariable("MEROVIN_WIZARD_SHOTS");
    if (folder_.isEmpty()) {
        GTEST_SKIP() << "MEROVIN_WIZARD_SHOTS is not set";
    }
    QDir().mkpath(folder_);
    start();
    // The minimum goes first, since Qt would otherwise keep the window from shrinking below it.
    top_->setMinimumSize(0, 0);
    top_->resize(420, 860);
    ASSERT_TRUE(waitForLocation("/login"));
    signInAsOwner();
    ASSERT_TRUE(waitFor([&] { return context_->signIn()->authedHttp().has_value(); }));
    settle(1500);

    // With true the wizard opens on its intro, which wizard-get-started leaves.
    TemplateWizardInputs inputs = templateWizardInputs(*context_, true);
    const QByteArray logo = sampleLogo();
    inputs.design.pickFile = [logo](QPointer<QWidget>) -> QCoro::Task<std::optional<PickedImageFile>> {
        co_return PickedImageFile{logo, QStringLiteral("logo.png"), false};
    };
    inputs.location.currentPosition = []() -> QCoro::Task<std::optional<std::pair<double, double>>> {
        co_return std::pair<double, double>{45.81312, 15.97735};
    };
    // The task is kept and not waited for, as the test drives the open page itself.
    QCoro::Task<> open = openTemplateWizardPage(root_, inputs);
    // Together with the pause in shot this leaves 3300 ms for the intro to play out.
    settle(2900);
    shot(QStringLiteral("00-intro-end"));
    click(QStringLiteral("wizard-get-started"));
    shot(QStringLiteral("01-type-basics"));
    click(QStringLiteral("access-card-unlock"));
    shot(QStringLiteral("01b-basics-unlock"));
    click(QStringLiteral("access-card-open"));
    click(QStringLiteral("wizard-continue"));
    shot(QStringLiteral("02a-design-choice"));
    click(QStringLiteral("design-manually-button"));
    click(QStringLiteral("color-swatch-#141a21"));
    click(QStringLiteral("picker-tile-logo"));
    settle(2500);
    shot(QStringLiteral("02b-design-editor"));
    QWidget* body = find(QStringLiteral("wizard-body"));
    // If the body is no scroll area, the picture is still taken, just without scrolling.
    if (auto* area = qobject_cast<QScrollArea*>(body)) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    }
    shot(QStringLiteral("02c-design-editor-lower"));
    if (auto* area = qobject_cast<QScrollArea*>(body)) {
        area->verticalScrollBar()->setValue(0);
    }
    click(QStringLiteral("segment-1"));
    click(QStringLiteral("picker-tile-banner"));
    settle(2500);
    shot(QStringLiteral("02d-design-banner-sheet"));
    if (QWidget* sheet = top_->window()->findChild<QWidget*>(QStringLiteral("image-chooser-sheet"))) {
        // Maps the sheet's corner into window coordinates, so the printed position can be compared
        // with the window's size. The output is for reading only and nothing is checked.
        const QRect at(sheet->mapTo(top_->window(), QPoint(0, 0)), sheet->size());
        std::printf("chooser at %d,%d %dx%d in %dx%d; parent %dx%d\n", at.x(), at.y(), at.width(), at.height(),
                    top_->window()->width(), top_->window()->height(), sheet->parentWidget()->width(),
                    sheet->parentWidget()->height());
    }
    // Escape goes to the focused widget, or to top_ when none has the focus. The sheet has to be
    // gone before the page below it is used again.
    QTest::keyClick(top_->window()->focusWidget() ? top_->window()->focusWidget() : top_, Qt::Key_Escape);
    settle();
    click(QStringLiteral("color-swatch-custom"));
    shot(QStringLiteral("02e-design-colour-dialog"));
    click(QStringLiteral("color-cancel"));
    click(QStringLiteral("wizard-continue"));
    type(QStringLiteral("link-input"), QStringLiteral("cafe-nord.example\n"));
    type(QStringLiteral("link-input"), QStringLiteral("+385 1 555 0100\n"));
    shot(QStringLiteral("03-links"));
    click(QStringLiteral("wizard-continue"));
    click(QStringLiteral("enroll-method-qr"));
    shot(QStringLiteral("04-method"));
    click(QStringLiteral("wizard-continue"));
    settle(800);
    shot(QStringLiteral("05-sign-up"));
    click(QStringLiteral("wizard-continue"));
    type(QStringLiteral("location-name-field"), QStringLiteral("Old Town"));
    click(QStringLiteral("use-current-location-button"));
    settle(1000);
    shot(QStringLiteral("06-location"));
    click(QStringLiteral("wizard-continue"));
    type(QStringLiteral("review-name-field"), QStringLiteral("Coffee Stamps"));
    shot(QStringLiteral("07-review"));
    click(QStringLiteral("wizard-continue"));
    // Leaves time for publishing. The picture is taken whatever the outcome; a wizard that did not
    // succeed fails at the last click, which waits for the done button.
    settle(3000);
    shot(QStringLiteral("08-qr-live"));
    click(QStringLiteral("wizard-success-done"));
}

} // namespace
} // namespace merovin::test
