#pragma once

#include "app/models/camera_config.h"
#include "app/models/recorded_span.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace merovin {

class CameraFeed;
class CameraTimeline;
class CameraVideoView;
class CameraPageDots;
class CameraPageTurn;
class CameraStillView;

struct CameraLivePageOptions {
    std::shared_ptr<CameraFeed> feed;
    std::vector<CameraStream> streams; // at least one
    int initialIndex = 0;
    // Opens in playback at this time; none opens live.
    std::optional<qint64> initialFromMs;
    std::optional<QString> locationName;
};

// The full-window page of one location's cameras, one page each: live or from the recordings, with a top
// bar, page dots, the control bar and the timeline over the last 30 days. Only the page whose video runs
// has a player; a page change moves the video 300 ms after the last change. Tiles underneath pause while it
// is open.
class CameraLivePage : public QWidget {
    Q_OBJECT
public:
    using Spans = std::optional<std::vector<RecordedSpan>>;

    // Covers the window of `context`; the page deletes itself when closed.
    static CameraLivePage* open(QWidget* context, CameraLivePageOptions options, Clock& clock = Clock::instance());
    ~CameraLivePage() override;

    int current() const { return current_; }
    int live() const { return live_; }
    std::optional<qint64> from() const { return from_; }
    qint64 clockMs() const;
    bool hd() const { return hd_; }
    bool muted() const { return muted_; }
    CameraVideoView* video() const { return video_; }
    CameraTimeline* timeline() const { return timeline_; }

    void scrubTo(qint64 timeMs);
    void goLive();
    void jumpBy(qint64 deltaMs);
    void turnPage(int delta);
    void close();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CameraLivePage(QWidget* window, CameraLivePageOptions options, Clock& clock);

    struct SpanRequest {
        Completion<Spans> done;
        qint64 madeAtMs = 0;
    };
    QString spanKey(const CameraStream& stream, qint64 timeMs) const;
    Completion<Spans> spansFor(const CameraStream& stream, qint64 timeMs, bool reload = false);
    void onPageChanged(int index);
    void slideTo(int target, bool forward);
    void onPosition(qint64 positionMs);
    void fetchStill(const CameraStream& stream);
    void pickDay();
    void tick();
    void uncover();
    void build();
    void updateView();
    void placeOverlays();
    const CameraStream& stream(int index) const { return streams_[static_cast<size_t>(index)]; }

    std::shared_ptr<CameraFeed> feed_;
    std::vector<CameraStream> streams_;
    std::optional<QString> locationName_;
    Clock& clock_;
    int current_;
    int live_;
    std::optional<qint64> from_;
    qint64 positionMs_ = 0;
    qint64 nowMs_;
    bool covering_ = false;
    bool closing_ = false;
    bool hd_ = false;
    bool muted_ = false;
    TimerHandle clockTimer_;
    QHash<QString, std::optional<QImage>> stills_;
    QHash<QString, SpanRequest> spanRequests_;
    QHash<QString, Spans> spanResults_;
    QPoint pressAt_;

    CameraStillView* still_ = nullptr;
    CameraVideoView* video_ = nullptr;
    QPointer<CameraPageTurn> turn_;
    QWidget* topBar_ = nullptr;
    QWidget* bottom_ = nullptr;
    QToolButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* hdButton_ = nullptr;
    QToolButton* sound_ = nullptr;
    QLabel* liveBadge_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    CameraPageDots* dots_ = nullptr;
    QToolButton* day_ = nullptr;
    QToolButton* back10_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QToolButton* forward10_ = nullptr;
    QPushButton* goLive_ = nullptr;
    CameraTimeline* timeline_ = nullptr;
    TaskScope scope_{this};
    // The seek under way (a scrub's or a jump's wait for the spans); a new scrub or going live supersedes it.
    RestartableScope seeks_{scope_};
    // The pause after a page turn before the page plays; a new turn, a scrub or going live supersedes it.
    RestartableScope pageWaits_{scope_};
};

} // namespace merovin
