#pragma once

#include "app/models/message_channel_texts.h"
#include "app/models/messaging_prefs.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

namespace merovin {

class MerovinButton;
class UserDataProvider;

// What the messaging preferences page uses of the rest of the program.
struct MessagePreferencesScreenServices {
    // Reads and writes the channels, says who may change them; the page follows its changes.
    QPointer<UserDataProvider> user;
    // The price list; none: the rows show no prices.
    std::function<QCoro::Task<std::optional<MessagingRates>>()> rates;
};

// The messaging preferences page (/settings/message-preferences): the account's channels in the order they
// are tried, each switched on or off, and whether an undelivered message goes out on the next one. Only the
// account owner changes them (rows dragged by their position box, Save); everybody else reads them. Edits
// stay on the page until saved; the signed-in user's data takes them only after the write.
class MessagePreferencesScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit MessagePreferencesScreen(MessagePreferencesScreenServices services, QWidget* parent = nullptr);

    bool mayEdit() const;
    bool loading() const { return loading_; }
    bool loadFailed() const { return failed_; }
    // The rules refused the read: the signed-in role may not see the account's channels.
    bool unreadable() const { return unreadable_; }
    bool saving() const { return saving_; }
    const std::vector<MessageChannel>& channels() const { return prefs_.channels; }
    bool cascade() const { return prefs_.cascade; }

    // Moves the channel at `from` to index `to` of the list after its removal; nothing for a reader.
    void reorder(int from, int to);
    void setChannelEnabled(int index, bool enabled);
    void setCascade(bool cascade);
    QCoro::Task<> save();

protected:
    void refresh() override;

private:
    void load();
    QCoro::Task<> loadNow();
    QWidget* channelList();

    MessagePreferencesScreenServices services_;
    MessagingPrefs prefs_;
    std::optional<MessagingRates> rates_;
    bool loading_ = true;
    bool failed_ = false;
    bool unreadable_ = false;
    bool saving_ = false;
    QPointer<MerovinButton> saveButton_;
    TaskScope scope_{this};
};

} // namespace merovin
