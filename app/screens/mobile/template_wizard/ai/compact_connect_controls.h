#pragma once

#include "app/design/widgets/merovin_tap_target.h"
#include "app/models/meta_connection.h"
#include "platform/async/task_scope.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

// Image bytes by address; throws on any failure.
using AvatarFetch = std::function<QCoro::Task<QByteArray>(QString url)>;

// "Continue with Facebook/Instagram" of the compact pages: 52 tall, the provider's colours, the glyph and
// label centred; a spinner in the glyph's place while busy, when presses are ignored.
class MetaConnectButton : public MerovinTapTarget {
    Q_OBJECT
public:
    MetaConnectButton(AiDraftSource source, bool busy, std::function<void()> onPressed, QWidget* parent = nullptr);

    bool busy() const { return busy_; }
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AiDraftSource source_;
    bool busy_;
    QString label_;
};

// A circle with the account's initial on the accent gradient; the picture, when its address loads, in its place.
class SocialAccountAvatar : public QWidget {
    Q_OBJECT
public:
    SocialAccountAvatar(QString pictureUrl, QString name, int size, AvatarFetch fetch, QWidget* parent = nullptr);

    QString initial() const { return initial_; }
    bool showsPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initial_;
    QImage picture_;
    TaskScope scope_{this};
};

// The account a draft is read from: its avatar and identity side by side, as wide as they need.
QWidget* sourceAccount(const QString& pictureUrl, const QString& identity, AvatarFetch fetch);

// A connected (or expired) provider on the compact pages: one tappable surface with the avatar or glyph,
// the title over the state and the action label; "Change Page" under it when given and the connection is
// usable.
class CompactConnectionRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> connect;
        std::function<void()> use;
        std::function<void()> choosePage; // none: a page selection connects again
        std::function<void()> changePage; // none: no "Change Page"
    };

    CompactConnectionRow(AiDraftSource source, QString title, MetaConnection connection, bool busy, Actions actions,
                         AvatarFetch fetch, QWidget* parent = nullptr);

    QString subtitleText() const { return subtitle_; }
    QString actionText() const { return action_; }
    MerovinTapTarget* surface() const { return surface_; }
    QWidget* changePageButton() const { return changePage_; }

private:
    QString subtitle_;
    QString action_;
    MerovinTapTarget* surface_ = nullptr;
    QWidget* changePage_ = nullptr;
};

} // namespace merovin
