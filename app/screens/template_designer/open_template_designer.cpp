/*
 * Turns the designer's closing callback into an awaitable answer: the page is created inside the
 * start function, and the coroutine resumes once onClosed calls done.
 */
#include "app/screens/template_designer/open_template_designer.h"

#include "app/screens/template_designer/designer_page.h"
#include "platform/async/callback_awaitable.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace merovin {

QCoro::Task<std::optional<QString>> openTemplateDesignerPage(QWidget* context, DesignerScreenInputs inputs)
{
    QPointer<QWidget> window(context != nullptr ? context->window() : nullptr);
    if (!window) {
        co_return std::nullopt;
    }
    using Answer = std::optional<QString>;
    CallbackAwaitable<Answer>::Start start = [window, inputs](std::function<void(Answer)> done) {
        // Checked again because the window is held weakly and may be gone by the time the start
        // function runs; done must still be called, or the awaiting coroutine would never resume.
        if (!window) {
            done(std::nullopt);
            return;
        }
        DesignerScreenInputs given = inputs;
        // The callback has to exist before the page does, so it shares a holder that is filled
        // once the page is created.
        auto page = std::make_shared<QPointer<DesignerPage>>();
        given.onClosed = [page, done](std::optional<QString> id) {
            if (*page) {
                // The designer is still on the stack of this call; the page goes on the next turn.
                QPointer<DesignerPage> closing = *page;
                QTimer::singleShot(0, closing, [closing] { closing->closePage(); });
            }
            done(std::move(id));
        };
        auto* designer = new TemplateDesignerScreen(given);
        *page = new DesignerPage(window, designer);
    };
    CallbackAwaitable<Answer> closed(std::move(start));
    const Answer id = co_await closed;
    // An empty id counts as closed without a template.
    if (!id || id->isEmpty()) {
        co_return std::nullopt;
    }
    Answer created = id;
    co_return created;
}

} // namespace merovin
