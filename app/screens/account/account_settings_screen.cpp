/*
 * Shows the signed-in person's photo, name, email and connected social accounts, and lets them
 * change or end these. State lives in the provider and in a few members here; a change of either
 * leads to refresh, which hands buildPage to the base class together with the facts it draws. Taps
 * start coroutines in scope_, which belongs to the screen, while writes that must outlast the page
 * run in the application's TaskScope. Closures for that second scope therefore capture copies and
 * guarded pointers, not the screen. Results come back through applySavedProfile on the provider or
 * by reading the connections again.
 */
#include "app/screens/account/account_settings_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/sign_texts.h"
#include "app/l10n/upper_case_label.h"
#include "app/models/upload_rules.h"
#include "app/providers/profile_photos.h"
#include "app/providers/social_connections.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/account/account_screen_metrics.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/account/account_avatar.h"
#include "app/widgets/account/account_rules.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/json/document_value.h"
#include "platform/os/file_picker.h"
#include "platform/os/picked_file_reader.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The clients of the user data the screen shows; none without it.
std::shared_ptr<CloudClients> clientsOf(const QPointer<UserDataProvider>& provider)
{
    // The QPointer turns null when the provider is destroyed, so this must be asked again after a
    // wait rather than remembered.
    return provider ? provider->clients() : nullptr;
}

std::optional<auth::AuthUser> authUser(const QPointer<UserDataProvider>& provider)
{
    return provider ? provider->signedInUser() : std::nullopt;
}

QWidget* sectionLabel(const QString& title)
{
    auto* label = new MerovinText(upperCaseLabel(title, AppL10n::locale()), merovinFont(kSectionMetrics.header),
                                  palette::color(palette::kSecondary));
    label->setContentsMargins(kAccountScreenMetrics.sectionLabelPadding);
    return label;
}

QWidget* item(const MerovinIcon& icon, std::function<void()> action, const QString& title, bool destructive = false,
              std::optional<QString> subtitle = std::nullopt, std::optional<QString> trailingLabel = std::nullopt)
{
    MerovinSettingsTileData data;
    data.icon = icon;
    data.title = title;
    data.subtitle = std::move(subtitle);
    data.onTap = std::move(action);
    data.destructive = destructive;
    // Without a label the tile gets a null trailing widget.
    data.trailing = trailingLabel ? MerovinTrailing::label(*trailingLabel) : nullptr;
    data.padding = kAccountScreenMetrics.rowPadding;
    return new MerovinSettingsTile(data);
}

QWidget* card(const QList<QWidget*>& items)
{
    auto* holder = new QWidget();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* entry : items) {
        column->addWidget(entry);
    }
    return new MerovinCard(holder);
}

} // namespace

// A missing `social` is replaced by a SocialConnections without clients, so the other methods use
// social_ without a null check.
AccountSettingsScreen::AccountSettingsScreen(QPointer<UserDataProvider> provider, SignOut signOut, bool canEdit,
                                             std::shared_ptr<SocialConnections> social, QWidget* parent)
    : ScreenBase(parent), provider_(std::move(provider)), signOut_(std::move(signOut)), canEdit_(canEdit),
      social_(social ? std::move(social) : std::make_shared<SocialConnections>(nullptr))
{
    ensureAccountResources();
    setObjectName(QStringLiteral("account-settings-screen"));
    subscribe(provider_.data(), &UserDataProvider::changed);
    // The first page is built before the connections are asked for, with connectionsLoaded_ still
    // false, so it holds the placeholder section. loadConnections refreshes it when the answer
    // arrives.
    refreshNow();
    scope_.start([this] { return loadConnections(); });
}

AccountSettingsScreen::~AccountSettingsScreen() = default;

QString AccountSettingsScreen::currentDisplayName() const
{
    const auto user = authUser(provider_);
    return accountIdentity(provider_ ? provider_->userData() : std::nullopt,
                           user ? std::optional<QString>(QString::fromStdString(user->displayName)) : std::nullopt,
                           user ? std::optional<QString>(QString::fromStdString(user->email)) : std::nullopt)
        .displayName;
}

QCoro::Task<> AccountSettingsScreen::loadConnections()
{
    // The local copy keeps the object alive in the coroutine frame while the read is suspended.
    const std::shared_ptr<SocialConnections> social = social_;
    QCoro::Task<MetaConnectionMap> reading = social->status();
    MetaConnectionMap map = co_await std::move(reading);
    // Runs at construction and again after a disconnect. The old map stays in place until the new
    // one has arrived, so a second read does not bring the placeholder back.
    connections_ = std::move(map);
    connectionsLoaded_ = true;
    refreshNow();
}

// Flattens the state that buildPage draws into strings. Something newly drawn there belongs here
// too, because refresh gives row() this list beside the builder. canEdit_ is left out: it is set
// at construction and no method here changes it.
QStringList AccountSettingsScreen::shownFacts() const
{
    const auto user = authUser(provider_);
    const std::optional<firestore::Map> document = provider_ ? provider_->userData() : std::nullopt;
    const AccountIdentity identity = accountIdentity(
        document, user ? std::optional<QString>(QString::fromStdString(user->displayName)) : std::nullopt,
        user ? std::optional<QString>(QString::fromStdString(user->email)) : std::nullopt);
    // A photoURL that is absent or not a string counts as an empty one, both here and in
    // buildPage.
    const firestore::Value* photo = document ? document->find("photoURL") : nullptr;
    QStringList facts{identity.displayName,
                      identity.email,
                      identity.initial,
                      photo && photo->isString() ? QString::fromStdString(photo->asString()) : QString(),
                      QString::number(uploading_),
                      QString::number(connectionsLoaded_)};
    // Each connection adds three entries, with an empty string for an absent name, so the
    // positions stay fixed: two connections give 6 + 6 = 12 facts.
    for (const MetaConnection& connection : storedMetaConnections(connections_)) {
        facts << connection.provider << connection.username.value_or(QString())
              << connection.accountName.value_or(QString());
    }
    return facts;
}

void AccountSettingsScreen::refresh()
{
    showBody(row(QStringLiteral("page"), shownFacts(), [this] { return buildPage(); }));
}

// Builds a complete new widget tree from the current state. It keeps no pointers to the widgets in
// members, so later changes have to come through another refresh. Tap handlers copy the values
// they need, because the locals here are gone by the time of a tap.
QWidget* AccountSettingsScreen::buildPage()
{
    const ScreenTexts t(nullptr);
    const auto user = authUser(provider_);
    const std::optional<firestore::Map> document = provider_ ? provider_->userData() : std::nullopt;
    const AccountIdentity identity = accountIdentity(
        document, user ? std::optional<QString>(QString::fromStdString(user->displayName)) : std::nullopt,
        user ? std::optional<QString>(QString::fromStdString(user->email)) : std::nullopt);
    const firestore::Value* photo = document ? document->find("photoURL") : nullptr;

    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(kAccountScreenMetrics.listPadding);
    column->setSpacing(0);

    auto* header = new QWidget();
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setSpacing(kAccountScreenMetrics.headerGap);
    headerColumn->setAlignment(Qt::AlignHCenter);
    auto* avatarHolder = new MerovinTapTarget();
    avatarHolder->setObjectName(QStringLiteral("account-photo"));
    avatarHolder->setFixedSize(kAccountScreenMetrics.avatar, kAccountScreenMetrics.avatar);
    // The picture, spinner and badge are placed by hand inside the fixed 80 px holder, without a
    // layout, so the offsets below depend on that size.
    auto* avatar = new AccountAvatar(photo && photo->isString() ? QString::fromStdString(photo->asString()) : QString(),
                                     identity.initial, kAccountScreenMetrics.avatar / 2, avatarHolder);
    avatar->move(0, 0);
    if (uploading_) {
        auto* spinner = new MerovinSpinner(32, palette::color(palette::kAccent), 3, avatarHolder);
        // Centres the spinner: (80 - 32) / 2 = 24.
        spinner->move(24, 24);
    }
    if (canEdit_) {
        auto* badge = new MerovinIconView(MerovinIcon::outlined(QStringLiteral("photo_camera")), 20,
                                          palette::color(palette::kWhite), avatarHolder);
        // Puts the 20 px badge in the lower right corner: 58 + 20 = 78, which leaves 2 px to the
        // holder's edge.
        badge->move(58, 58);
        avatarHolder->setCursor(Qt::PointingHandCursor);
        avatarHolder->setOnTap([this] {
            // Tested at the moment of the tap, so a second photo cannot be started from here while
            // one is uploading.
            if (!uploading_) {
                changePhoto();
            }
        });
    }
    headerColumn->addWidget(avatarHolder, 0, Qt::AlignHCenter);
    if (canEdit_) {
        // During an upload the button gets an empty function instead of a handler, the counterpart
        // of the check in the avatar's tap.
        auto* change = MerovinButton::text(
            texts::changePhoto(*t), uploading_ ? std::function<void()>() : [this] { changePhoto(); });
        change->setObjectName(QStringLiteral("account-change-photo"));
        headerColumn->addWidget(change, 0, Qt::AlignHCenter);
    }
    auto* name =
        new MerovinText(identity.displayName, merovinFont(MerovinFontRole::heading), palette::color(palette::kWhite));
    name->setObjectName(QStringLiteral("account-display-name"));
    name->setAlignment(Qt::AlignHCenter);
    headerColumn->addWidget(name, 0, Qt::AlignHCenter);
    if (!identity.email.isEmpty()) {
        auto* email =
            new MerovinText(identity.email, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary));
        email->setObjectName(QStringLiteral("account-email"));
        headerColumn->addWidget(email, 0, Qt::AlignHCenter);
    }
    column->addWidget(header);

    if (canEdit_) {
        column->addSpacing(8);
        // The name as drawn is copied into the handler. editName uses it both as the field's first
        // text and to tell whether anything was changed.
        const QString current = identity.displayName;
        column->addWidget(card({item(
            MerovinIcon::outlined(QStringLiteral("person")),
            [this, current] { scope_.start([this, current] { return editName(current); }); }, texts::editName(*t),
            false, current)}));
    }
    // Until the connections have loaded their section keeps the room of one, so Logout stays where it is.
    const std::vector<MetaConnection> stored = storedMetaConnections(connections_);
    // There are three cases: not loaded gives a hidden placeholder, loaded with connections gives
    // their rows, and loaded without connections gives no section at all.
    if (!connectionsLoaded_ || !stored.empty()) {
        auto* section = new QWidget();
        section->setObjectName(connectionsLoaded_ ? QStringLiteral("account-connections")
                                                  : QStringLiteral("account-connections-loading"));
        auto* sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(QMargins());
        sectionColumn->setSpacing(0);
        sectionColumn->addSpacing(kAccountScreenMetrics.sectionGap);
        sectionColumn->addWidget(sectionLabel(texts::connectedAccounts(*t)));
        QList<QWidget*> rows;
        for (const MetaConnection& connection : stored) {
            // Prefers the handle: a username "anna" shows as "@anna". An absent or empty username
            // falls back to the account name, and without that the subtitle is empty.
            const QString subtitle = connection.username && !connection.username->isEmpty()
                                         ? QStringLiteral("@") + *connection.username
                                         : connection.accountName.value_or(QString());
            // `connection` refers into the local `stored`, so the handler captures a copy, and
            // confirmDisconnect takes its parameter by value to hold it through its waits.
            QWidget* row = item(
                MerovinIcon::outlined(connection.provider == QLatin1String("instagram") ? QStringLiteral("photo_camera")
                                                                                        : QStringLiteral("group")),
                [this, connection] { scope_.start([this, connection] { return confirmDisconnect(connection); }); },
                metaConnectionLabel(connection.provider), false, subtitle, texts::disconnect(*t));
            row->setObjectName(QStringLiteral("account-connection-") + connection.provider);
            rows.append(row);
        }
        if (!connectionsLoaded_) {
            // Imitates a real row with a title, a subtitle and the trailing label, so that it
            // takes up similar height. The texts are single spaces rather than empty, and there is
            // no action.
            rows.append(item(MerovinIcon::outlined(QStringLiteral("group")), {}, QStringLiteral(" "), false,
                             QStringLiteral(" "), texts::disconnect(*t)));
        }
        sectionColumn->addWidget(card(rows));
        if (!connectionsLoaded_) {
            QSizePolicy kept = section->sizePolicy();
            // A hidden widget normally gives up its place in a layout. This flag makes the layout
            // keep it, and it has to be set on a copy of the policy that is then put back.
            kept.setRetainSizeWhenHidden(true);
            section->setSizePolicy(kept);
            section->hide();
        }
        column->addWidget(section);
    }
    column->addSpacing(kAccountScreenMetrics.sectionGap);
    QList<QWidget*> actions = {item(
        MerovinIcon::outlined(QStringLiteral("logout")), [this] { scope_.start([this] { return confirmSignOut(); }); },
        texts::logout(*t), false, texts::signOutOfAccount(*t))};
    actions.first()->setObjectName(QStringLiteral("account-logout"));
    // Deletion is offered to those who may edit, while logout above is there for everyone.
    if (canEdit_) {
        QWidget* remove = item(
            MerovinIcon::outlined(QStringLiteral("delete")),
            [this] { scope_.start([this] { return confirmDelete(); }); }, texts::deleteAccount(*t), true);
        remove->setObjectName(QStringLiteral("account-delete"));
        actions.append(remove);
    }
    column->addWidget(card(actions));
    // Takes the spare height, so the cards stay together at the top on a tall window.
    column->addStretch(1);

    MerovinPageData page;
    page.title = texts::account(*t);
    page.body = list;
    page.scrollable = true;
    return new MerovinPage(page);
}

// Asks for a new name in a sheet and saves it if it differs. The sheet answers with text from
// either the save button or submitting the field; cancel closes it without an answer, and nothing
// is written.
QCoro::Task<> AccountSettingsScreen::editName(QString current)
{
    QCoro::Task<std::optional<QString>> sheet = showMerovinSheet<QString>(this, [current]() -> QWidget* {
        const ScreenTexts t(nullptr);
        auto* content = new QWidget();
        content->setObjectName(QStringLiteral("account-edit-name-sheet"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(kAccountScreenMetrics.sheetPadding);
        column->setSpacing(kAccountScreenMetrics.sheetGap);
        column->addWidget(
            new MerovinText(texts::editName(*t), merovinFont(MerovinFontRole::title), palette::color(palette::kWhite)));
        auto* controller = new MerovinTextController(current, content);
        MerovinTextFieldOptions options;
        options.controller = controller;
        options.label = texts::name(*t);
        options.keyboardType = MerovinKeyboardType::name;
        // Submitting the field closes the sheet with its text, just as the save button does, so
        // both go through the same trimming and comparison below.
        options.onSubmitted = [content](const QString& text) { closeMerovinSheetWith(content, text); };
        auto* field = new MerovinTextField(options);
        field->setObjectName(QStringLiteral("account-name-input"));
        setMerovinAutofocus(field->editorWidget());
        column->addWidget(field);
        auto* buttons = new QHBoxLayout();
        buttons->addWidget(MerovinButton::secondary(texts::cancel(*t), [content] { closeMerovinSheet(content); }), 1);
        auto* save = new MerovinButton(texts::save(*t),
                                       [content, controller] { closeMerovinSheetWith(content, controller->text()); });
        save->setObjectName(QStringLiteral("account-name-save"));
        buttons->addWidget(save, 1);
        column->addLayout(buttons);
        return new MerovinSheetChrome(content);
    });
    const std::optional<QString> answer = co_await std::move(sheet);
    if (!answer) {
        co_return;
    }
    const QString trimmed = answer->trimmed();
    // Blank input and an unchanged name write nothing: with current "Anna", the answer " Anna " is
    // trimmed to "Anna" and dropped.
    if (!trimmed.isEmpty() && trimmed != current) {
        co_await saveName(trimmed);
    }
}

// Stores the name first and applies it to the held user data afterwards, so a failed write leaves
// the old name on screen. The error comes back through the awaited task and ends as a toast on
// this page.
QCoro::Task<> AccountSettingsScreen::saveName(QString name)
{
    std::optional<QString> failure;
    try {
        const std::shared_ptr<CloudClients> clients = clientsOf(provider_);
        // What the provider is to take over once the write succeeds: the same name under both
        // keys.
        const firestore::Map fields{{"name", name.toStdString()}, {"displayName", name.toStdString()}};
        // Written and applied in the application's scope: the name is saved and shown when the page closes first.
        auto save = [clients, name, fields, provider = provider_]() -> QCoro::Task<> {
            co_await UserDataProvider::writeProfileName(clients, name);
            // Tested after the write, because the provider may have been destroyed during the
            // wait. The name is then stored all the same and there is nothing left to update.
            if (provider) {
                provider->applySavedProfile(fields);
            }
        };
        QCoro::Task<> saving = TaskScope::application().run(std::move(save));
        co_await std::move(saving);
        // Runs when the screen is still there to resume, and shows the name without relying on the
        // provider's signal alone.
        refreshNow();
    } catch (const std::exception& error) {
        failure = friendlyErrorMessage(error);
    }
    if (failure) {
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts::errorWithDetail(*ScreenTexts(nullptr), *failure), options);
    }
}

// Shared entry of the avatar tap and the text button. Running in scope_ ties the picker's
// coroutine to the screen.
void AccountSettingsScreen::changePhoto()
{
    scope_.start([this] { return pickPhoto(); });
}

QCoro::Task<> AccountSettingsScreen::pickPhoto()
{
    // Held in the coroutine frame, so the picker lives for as long as its dialog is awaited.
    const std::unique_ptr<FilePicker> picker = createSystemFilePicker();
    std::optional<PickedFile> picked;
    std::optional<QString> failure;
    try {
        QCoro::Task<std::optional<PickedFile>> picking = picker->pickFile(
            this, QString(),
            {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
             QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("gif")},
            kMaxTemplateUploadBytes);
        picked = co_await std::move(picking);
    } catch (const PickedFileError&) {
        // The text gives the limit in whole mebibytes: a limit of 10485760 bytes, for example,
        // would be shown as 10.
        failure = texts::pickedFileRefused(*ScreenTexts(nullptr), kMaxTemplateUploadBytes / (1024 * 1024));
    }
    // A refusal arrives in two ways, as a thrown PickedFileError or as a result flagged tooLarge,
    // and both lead to the same message.
    if (picked && picked->tooLarge) {
        failure = texts::pickedFileRefused(*ScreenTexts(nullptr), kMaxTemplateUploadBytes / (1024 * 1024));
    }
    if (failure) {
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, *failure, options);
        co_return;
    }
    // No file chosen, or a file without content, ends here without a message.
    if (picked && !picked->bytes.isEmpty()) {
        QCoro::Task<> uploading = uploadPhoto(picked->bytes, picked->name);
        co_await std::move(uploading);
    }
}

QCoro::Task<> AccountSettingsScreen::uploadPhoto(QByteArray bytes, QString fileName)
{
    // Set before the first wait, so that the refresh shows the spinner and disables the photo
    // actions while the upload runs. The reset at the end is its counterpart.
    uploading_ = true;
    refreshNow();
    // In the application's scope: the photo is stored, applied and reported when the page closes first.
    auto upload = [provider = provider_, toastContext = QPointer<QWidget>(window()), bytes,
                   fileName]() -> QCoro::Task<> {
        std::optional<QString> message;
        try {
            const ProfilePhotos photos(clientsOf(provider));
            QCoro::Task<QString> uploading = photos.upload(bytes, fileName);
            const QString url = co_await std::move(uploading);
            // The provider takes the address only after the upload has returned it, so a failed
            // upload leaves the previous photo in place.
            if (provider) {
                provider->applySavedProfile(firestore::Map{{"photoURL", url.toStdString()}});
            }
            message = texts::profilePhotoUpdated(*ScreenTexts(nullptr));
        } catch (const std::exception& error) {
            // Errors become the message inside the closure instead of leaving it. The awaiting
            // code below therefore gets past its co_await after a failed upload too, and clears
            // uploading_.
            message = texts::errorWithDetail(*ScreenTexts(nullptr), friendlyErrorMessage(error));
        }
        if (toastContext && message) {
            showMerovinToast(toastContext, *message);
        }
    };
    QCoro::Task<> uploading = TaskScope::application().run(std::move(upload));
    co_await std::move(uploading);
    uploading_ = false;
    refreshNow();
}

QCoro::Task<> AccountSettingsScreen::confirmSignOut()
{
    const ScreenTexts t(nullptr);
    // Copied into a local so that the sheet's callback captures it instead of the screen, which
    // signing out may close while the callback is still running.
    SignOut signOut = signOut_;
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    QCoro::Task<bool> confirm = showConfirmSheet(
        this, texts::logout(*t), MerovinIcon::outlined(QStringLiteral("logout")), texts::signOutMessage(*t),
        [signOut]() -> QCoro::Task<bool> {
            // With no sign-out function set, confirming does nothing and still reports success.
            if (signOut) {
                // Signing out leaves the page: it runs in the application's scope.
                QCoro::Task<> leaving = TaskScope::application().run(signOut);
                co_await std::move(leaving);
            }
            co_return true;
        },
        texts::signOutTitle(*t), options);
    // The answer is not used: the work has already been done in the callback.
    co_await std::move(confirm);
}

QCoro::Task<> AccountSettingsScreen::confirmDisconnect(MetaConnection connection)
{
    const auto source = aiDraftSourceNamed(connection.provider);
    // A provider name that maps to no source ends here, before a sheet is shown.
    if (!source) {
        co_return;
    }
    const ScreenTexts t(nullptr);
    std::shared_ptr<SocialConnections> social = social_;
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    const AiDraftSource chosen = *source;
    QCoro::Task<bool> confirm = showConfirmSheet(
        this, texts::disconnect(*t), MerovinIcon::outlined(QStringLiteral("link_off")), texts::disconnectMessage(*t),
        [this, social, chosen]() -> QCoro::Task<bool> {
            // The disconnect is written in the application's scope; the list is read again by the page.
            auto disconnect = [social, chosen] { return social->disconnect(chosen); };
            QCoro::Task<> writing = TaskScope::application().run(std::move(disconnect));
            co_await std::move(writing);
            // Awaited before reporting success, so the row is gone by the time the callback
            // finishes. If the disconnect throws, this step is skipped and the error goes to the
            // confirm sheet.
            co_await loadConnections();
            co_return true;
        },
        texts::disconnectTitle(*t), options);
    co_await std::move(confirm);
}

// Runs the steps of an account deletion in a fixed order and passes on whether they finished. An
// error in one step skips the later ones: if disconnecting the social accounts fails, no request
// is written and the session goes on.
QCoro::Task<bool> AccountSettingsScreen::requestDeletion()
{
    // In the application's scope: the request is written, and the session ended, though the page closes.
    auto request = [social = social_, signOut = signOut_, clients = clientsOf(provider_)]() -> QCoro::Task<bool> {
        QCoro::Task<> disconnecting = social->disconnectAll();
        co_await std::move(disconnecting);
        QCoro::Task<> write = UserDataProvider::writeDeletionRequest(clients);
        co_await std::move(write);
        // Signing out has to come last, because writeDeletionRequest fails when nobody is signed
        // in. It is called directly here, as the closure already runs in the application's scope.
        if (signOut) {
            co_await signOut();
        }
        co_return true;
    };
    QCoro::Task<bool> requesting = TaskScope::application().run(std::move(request));
    const bool requested = co_await std::move(requesting);
    co_return requested;
}

QCoro::Task<> AccountSettingsScreen::confirmDelete()
{
    const ScreenTexts t(nullptr);
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    // The callback returns requestDeletion's task, so the sheet receives its result or its error.
    // The screen is needed just to start it, since requestDeletion copies what it uses before the
    // first wait.
    QCoro::Task<bool> confirm = showConfirmSheet(
        this, texts::deleteAccount(*t), MerovinIcon::outlined(QStringLiteral("delete")),
        texts::deleteAccountMessage(*t), [this] { return requestDeletion(); }, texts::deleteAccountTitle(*t), options);
    co_await std::move(confirm);
}

} // namespace merovin
