#pragma once

#include "app/models/meta_connection.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace merovin {

// "Continue with Facebook/Instagram": 44 tall, the provider's colours, a spinner in the glyph's place while
// busy (presses are then ignored).
class DesignerMetaButton : public QAbstractButton {
public:
    DesignerMetaButton(AiDraftSource source, QString label, bool busy, std::function<void()> onPressed,
                       QWidget* parent = nullptr);

    bool busy() const { return busy_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AiDraftSource source_;
    bool busy_;
};

// A circle with the account's picture, or the provider's glyph when there is none.
class DesignerAvatar : public QWidget {
public:
    DesignerAvatar(AiDraftSource source, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AiDraftSource source_;
};

// A connected (or expired) provider: its avatar, title and state, and the one action that fits.
class DesignerConnectionRow : public QWidget {
public:
    struct Actions {
        std::function<void()> connect;
        std::function<void()> use;
        std::function<void()> choosePage; // none: a page selection connects again
    };

    DesignerConnectionRow(AiDraftSource source, MetaConnection connection, bool busy, Actions actions,
                          QWidget* parent = nullptr);

    QString subtitleText() const { return subtitle_; }
    QWidget* actionButton() const { return action_; }

private:
    QString subtitle_;
    QWidget* action_ = nullptr;
};

} // namespace merovin
