/*
 * Posts toasts through the Windows runtime and reports clicks on them. The constructor settles the
 * application id and fetches the notifier and the toast factory; show parses the XML, attaches an
 * ActivatedHandler and keeps the toast under its id. Handlers share an ActivationRelay with the
 * notifier, and its mutex guards the callback, so the destructor can cut off deliveries while the
 * system still holds handlers. The table of shown toasts has no lock, so show and destruction
 * belong on one thread.
 */
#include "platform/os/windows/toast_notifier.h"

#include "platform/os/package_identity_probe.h"
#include "platform/os/windows/toast_interfaces.h"
#include "platform/os/windows/wide_text.h"

#include <windows.h>

#include <roapi.h>
#include <shobjidl.h>
#include <winstring.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace merovin::os {

namespace {

constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr const wchar_t* kToastGroup = L"notifications";

// The message names the step and the code: for E_FAIL in Show it reads "Show failed: 0x80004005".
// Those ten characters and the terminator fit the buffer.
[[noreturn]] void fail(const char* step, HRESULT result)
{
    char code[16] = {};
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    throw std::runtime_error(std::string(step) + " failed: " + code);
}

void check(HRESULT result, const char* step)
{
    if (FAILED(result)) {
        fail(step, result);
    }
}

// An owned reference to a COM object.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Moving hands the reference over without touching the count, which lets show put a finished
    // toast into the table.
    ComRef(ComRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept
    {
        if (this != &other) {
            reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // Releases what is held first, so a reference can be filled again without a leak.
    T** put()
    {
        reset();
        return &ptr_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset()
    {
        if (ptr_ != nullptr) {
            ptr_->Release();
            ptr_ = nullptr;
        }
    }

private:
    T* ptr_ = nullptr;
};

// An owned runtime string.
class HString {
public:
    explicit HString(const std::wstring& text)
    {
        // A throw here skips the destructor, but then no string was created. Used as a temporary
        // in a call, the string lives until that whole statement ends.
        check(::WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), &value_), "WindowsCreateString");
    }
    ~HString() { ::WindowsDeleteString(value_); }
    HString(const HString&) = delete;
    HString& operator=(const HString&) = delete;
    HSTRING get() const { return value_; }

private:
    HSTRING value_ = nullptr;
};

// Copies the text and leaves the string with its owner. A null string is the runtime's empty
// string and gives empty text.
std::string textOf(HSTRING value)
{
    UINT32 length = 0;
    const wchar_t* raw = ::WindowsGetStringRawBuffer(value, &length);
    if (raw == nullptr || length == 0) {
        return {};
    }
    return utf8FromWide(std::wstring(raw, length).c_str());
}

// Where activations go; emptied when the notifier goes away, under the lock that delivery holds.
struct ActivationRelay {
    // Held during the whole callback, so clearing it waits for a delivery in progress. The
    // callback must therefore not destroy the notifier itself, as the same thread would lock
    // twice.
    std::mutex mutex;
    ToastNotifier::Activation callback;
};

// The handler of one toast's Activated event. Agile, so that the system calls it on its own thread.
class ActivatedHandler final : public toast::IToastActivatedHandler {
public:
    ActivatedHandler(std::shared_ptr<ActivationRelay> relay, int id) : relay_(std::move(relay)), id_(id) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        // These three are all the system may ask for. Each answer adds a reference that the asker
        // has to release.
        if (IsEqualGUID(iid, kIidUnknown) || IsEqualGUID(iid, toast::kIidToastActivatedHandler) ||
            IsEqualGUID(iid, toast::kIidAgileObject)) {
            *object = static_cast<toast::IToastActivatedHandler*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE Invoke(toast::IToastNotification*, IInspectable* args) override
    {
        std::string arguments;
        ComRef<toast::IToastActivatedEventArgs> activated;
        // Without arguments, or with ones of another type, the activation is still reported, with
        // empty text.
        if (args != nullptr &&
            SUCCEEDED(args->QueryInterface(toast::kIidToastActivatedEventArgs, activated.putVoid()))) {
            HSTRING value = nullptr;
            if (SUCCEEDED(activated->get_Arguments(&value))) {
                arguments = textOf(value);
                ::WindowsDeleteString(value);
            }
        }
        try {
            std::lock_guard<std::mutex> lock(relay_->mutex);
            // Empty once the notifier is gone; a late click then ends here and still returns S_OK.
            if (relay_->callback) {
                relay_->callback(id_, arguments);
            }
        } catch (...) {
            return E_FAIL; // nothing may leave through the system's call
        }
        return S_OK;
    }

private:
    // Starts at one for show, which gives it back once the system has been offered the handler.
    std::atomic<ULONG> references_{1};
    // Shared, so that the mutex outlives the notifier for as long as the system keeps this
    // handler.
    std::shared_ptr<ActivationRelay> relay_;
    int id_;
};

// The size is in bytes and includes the terminator, as REG_SZ wants it: "abc" is (3 + 1) * 2 = 8.
void setString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Gives the application id a name and an icon for this user, so that an unpackaged program can post
// toasts without a Start menu shortcut. A failure only leaves the toasts without them.
void registerApplicationId(const std::wstring& appId, const std::wstring& displayName, const std::wstring& iconPath)
{
    // Lies under the current user, so no administrator rights are needed. An existing key is
    // opened and its values are written anew.
    const std::wstring keyPath = L"Software\\Classes\\AppUserModelId\\" + appId;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    setString(key, L"DisplayName", displayName);
    if (!iconPath.empty()) {
        setString(key, L"IconUri", iconPath);
    }
    ::RegCloseKey(key);
}

// Joins the thread to the Windows runtime for the notifier's life; the thread's COM set-up is kept.
class RuntimeScope {
public:
    RuntimeScope()
    {
        const HRESULT result = ::RoInitialize(RO_INIT_SINGLETHREADED);
        // S_FALSE means the thread had joined before, and it still has to be balanced. A thread in
        // the other apartment type gets an error, stays as it is and must not be left here.
        joined_ = result == S_OK || result == S_FALSE;
    }
    ~RuntimeScope()
    {
        if (joined_) {
            ::RoUninitialize();
        }
    }
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

private:
    bool joined_ = false;
};

} // namespace

// What the notifier holds between calls. Members end in reverse order: the toasts first, then the
// relay, the factory and the notifier, and the runtime last.
struct ToastNotifier::State {
    struct Shown {
        // Kept after showing because the handler can only be removed through the toast, with the
        // token it was added under.
        ComRef<toast::IToastNotification> toast;
        EventRegistrationToken token{};
    };

    // Declared first, so that it ends after every reference below is released.
    RuntimeScope runtime;
    ComRef<toast::IToastNotifier> notifier;
    ComRef<toast::IToastNotificationFactory> factory;
    std::shared_ptr<ActivationRelay> relay = std::make_shared<ActivationRelay>();
    std::map<int, Shown> shown;

    // Detaches the handler before the reference goes, so a click on a replaced toast is no longer
    // reported. An id that was never shown is ignored.
    void forget(int id)
    {
        const auto found = shown.find(id);
        if (found != shown.end()) {
            found->second.toast->remove_Activated(found->second.token);
            shown.erase(found);
        }
    }
};

ToastNotifier::ToastNotifier(const ToastIdentity& identity, Activation onActivated) : state_(std::make_unique<State>())
{
    const std::wstring appId = wideFromUtf8(identity.appUserModelId);
    const bool packaged = processHasPackageIdentity();
    // Without a package the id becomes a registry key name, where a backslash would start a
    // subkey: "A\B" would register B beneath A. A packaged program's id is not used, so it is not
    // checked.
    if (!packaged && (appId.empty() || appId.find(L'\\') != std::wstring::npos)) {
        throw std::runtime_error("the application id is not usable: " + identity.appUserModelId);
    }
    if (!packaged) {
        // Comes before the notifier is created, so that the id already has its name and icon by
        // then.
        registerApplicationId(appId, wideFromUtf8(identity.displayName), wideFromUtf8(identity.iconPath));
        ::SetCurrentProcessExplicitAppUserModelID(appId.c_str());
    }

    ComRef<toast::IToastNotificationManagerStatics> manager;
    check(::RoGetActivationFactory(HString(L"Windows.UI.Notifications.ToastNotificationManager").get(),
                                   toast::kIidToastNotificationManagerStatics, manager.putVoid()),
          "ToastNotificationManager");
    if (packaged) {
        check(manager->CreateToastNotifier(state_->notifier.put()), "CreateToastNotifier");
    } else {
        check(manager->CreateToastNotifierWithId(HString(appId).get(), state_->notifier.put()),
              "CreateToastNotifierWithId");
    }
    check(::RoGetActivationFactory(HString(L"Windows.UI.Notifications.ToastNotification").get(),
                                   toast::kIidToastNotificationFactory, state_->factory.putVoid()),
          "ToastNotification");
    // Needs no lock: handlers come into being only in show, so nobody else can reach the relay
    // yet.
    state_->relay->callback = std::move(onActivated);
}

ToastNotifier::~ToastNotifier()
{
    {
        // After this block no callback is running and none can start. The lock is given up before
        // the handlers are removed, so one that waits for it can go on and finds the callback
        // empty.
        std::lock_guard<std::mutex> lock(state_->relay->mutex);
        state_->relay->callback = nullptr;
    }
    for (auto& entry : state_->shown) {
        entry.second.toast->remove_Activated(entry.second.token);
    }
}

void ToastNotifier::show(int id, const std::string& xml)
{
    ComRef<IInspectable> documentObject;
    check(::RoActivateInstance(HString(L"Windows.Data.Xml.Dom.XmlDocument").get(), documentObject.put()),
          "XmlDocument");
    ComRef<toast::IXmlDocumentIO> loader;
    // The same document is used through two interfaces: this one loads the text, the other is what
    // the factory takes. Malformed XML makes LoadXml fail, and show throws before the earlier
    // toast is touched.
    check(documentObject->QueryInterface(toast::kIidXmlDocumentIO, loader.putVoid()), "IXmlDocumentIO");
    check(loader->LoadXml(HString(wideFromUtf8(xml)).get()), "LoadXml");
    ComRef<toast::IXmlDocument> document;
    check(documentObject->QueryInterface(toast::kIidXmlDocument, document.putVoid()), "IXmlDocument");

    ComRef<toast::IToastNotification> notification;
    check(state_->factory->CreateToastNotification(document.get(), notification.put()), "CreateToastNotification");
    ComRef<toast::IToastNotification2> tagged;
    // Tag and group are optional: without this interface the toast is shown all the same, only
    // untagged.
    if (SUCCEEDED(notification->QueryInterface(toast::kIidToastNotification2, tagged.putVoid()))) {
        // The same tag and group replace the earlier toast of the id, also in the notification centre.
        tagged->put_Tag(HString(std::to_wstring(id)).get());
        tagged->put_Group(HString(kToastGroup).get());
    }

    auto* handler = new ActivatedHandler(state_->relay, id);
    EventRegistrationToken token{};
    const HRESULT added = notification->add_Activated(handler, &token);
    // Gives up show's own reference before the result is checked. If adding succeeded the system
    // keeps the handler alive; if not, this deletes it, and the throw below leaks nothing.
    handler->Release();
    check(added, "add_Activated");

    // Only now, with the new toast complete, is the earlier one of this id let go; a failure
    // further up leaves it answering clicks.
    state_->forget(id);
    const HRESULT shown = state_->notifier->Show(notification.get());
    if (FAILED(shown)) {
        // The toast never appeared, so its handler is detached and nothing is entered under the
        // id.
        notification->remove_Activated(token);
        fail("Show", shown);
    }
    // The entry stays until the id is shown again or the notifier ends, whether or not the user
    // has dismissed the toast.
    state_->shown[id] = State::Shown{std::move(notification), token};
}

} // namespace merovin::os
