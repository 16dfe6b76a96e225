#pragma once

#include "app/models/reader_config_issue.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace merovin {

class CardReaderProvider;

// The label and the dot colour of the reader rows of the settings.
enum class CardReaderRowLabel { connected, notConnected, appleSlotsWarning };
enum class CardReaderDotTone { success, warning, muted };

QColor cardReaderDotColor(CardReaderDotTone tone);

// The sidebar tile "Reader Connected" with the reader's display name, keyed "side-nav-reader"; takes no room
// while no reader is connected. Follows the holder and rebuilds only when the connection or the name changes.
class DesktopReaderSidebarStatus : public QWidget {
    Q_OBJECT
public:
    DesktopReaderSidebarStatus(CardReaderProvider* reader, bool collapsed, std::function<void()> onTap,
                               QWidget* parent = nullptr);

    bool showsTile() const { return tile_ != nullptr; }

private:
    void follow();
    void rebuild();

    QPointer<CardReaderProvider> reader_;
    bool collapsed_;
    std::function<void()> onTap_;
    QVBoxLayout* layout_;
    QWidget* tile_ = nullptr;
    std::optional<std::pair<bool, QString>> shown_;
};

// The shell's body under the warning that wallet passes cannot be read here (the reader keys are missing
// for an invited person); the body alone otherwise.
class DesktopReaderConfigNotice : public QWidget {
    Q_OBJECT
public:
    DesktopReaderConfigNotice(std::optional<ReaderConfigIssue> configIssue, QWidget* child, QWidget* parent = nullptr);

    bool showsNotice() const { return notice_ != nullptr; }

private:
    QWidget* notice_ = nullptr;
};

} // namespace merovin
