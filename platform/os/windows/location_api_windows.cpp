/*
 * Reads the position and its permission state from the Windows location service with blocking
 * calls. Each public function joins a COM apartment, creates the ILocation object and registers a
 * ReportSink for latitude and longitude reports. The two state functions then translate what
 * GetReportStatus says. The reading function takes the last report if it has coordinates and
 * otherwise waits on the sink, which the service fills from its own threads under a mutex. A
 * successful registration is undone before the function returns, and refusals by the service come
 * back as states.
 */
#include "platform/os/windows/location_api_windows.h"

#include <windows.h>

#include <locationapi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace merovin::os {

namespace {

const IID kLatLongReport = __uuidof(ILatLongReport);

// Joins the thread's multithreaded apartment for one call and leaves it as it was.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComApartment()
    {
        // S_FALSE, for a thread that had joined this apartment before, is a success too and needs
        // its own CoUninitialize. RPC_E_CHANGED_MODE joined nothing, so nothing may be undone for
        // it.
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // A thread already in another apartment reaches the service as well.
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// Holds one reference of a COM object.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    // Takes over the reference the caller owns, without AddRef: a new ReportSink starts at one,
    // and the destructor here gives that one back.
    explicit ComRef(T* held) : held_(held) {}
    ~ComRef()
    {
        if (held_ != nullptr) {
            held_->Release();
        }
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* get() const { return held_; }
    T* operator->() const { return held_; }
    // For calls that hand back an owned reference. What is held is not released first, so use it
    // on an empty ComRef only.
    T** out() { return &held_; }

private:
    T* held_ = nullptr;
};

// A null report, one without the latitude and longitude interface and one with an unreadable
// coordinate all give nullopt, so a half-filled fix never gets out.
std::optional<WindowsLocationFix> latLongOf(ILocationReport* report)
{
    if (report == nullptr) {
        return std::nullopt;
    }
    ComRef<ILatLongReport> position;
    if (FAILED(report->QueryInterface(kLatLongReport, reinterpret_cast<void**>(position.out())))) {
        return std::nullopt;
    }
    WindowsLocationFix fix;
    if (FAILED(position->GetLatitude(&fix.latitude)) || FAILED(position->GetLongitude(&fix.longitude))) {
        return std::nullopt;
    }
    fix.state = WindowsLocationState::available;
    return fix;
}

// Running and initializing both count as available: nothing was refused, though a fix may still
// take a while. REPORT_ERROR and values outside the list end as failed.
WindowsLocationState stateOf(LOCATION_REPORT_STATUS status)
{
    switch (status) {
    case REPORT_RUNNING:
    case REPORT_INITIALIZING:
        return WindowsLocationState::available;
    case REPORT_ACCESS_DENIED:
        return WindowsLocationState::denied;
    case REPORT_NOT_SUPPORTED:
        return WindowsLocationState::unsupported;
    case REPORT_ERROR:
        break;
    }
    return WindowsLocationState::failed;
}

// Receives the service's reports on its own threads and hands the first fix or final state to the waiter.
class ReportSink final : public ILocationEvents {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(ILocationEvents))) {
            *out = static_cast<ILocationEvents*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because no member may be read after the delete.
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE OnLocationChanged(REFIID, ILocationReport* report) override
    {
        // A report without readable coordinates is passed over, and the waiter stays until a later
        // one or the time-out.
        if (const std::optional<WindowsLocationFix> fix = latLongOf(report)) {
            settle(*fix);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStatusChanged(REFIID, LOCATION_REPORT_STATUS status) override
    {
        const WindowsLocationState state = stateOf(status);
        // Available brings no coordinates, so it must not end the wait. The other states do, which
        // spares the caller the rest of the time-out.
        if (state != WindowsLocationState::available) {
            settle(WindowsLocationFix{state, 0, 0});
        }
        return S_OK;
    }

    // The first fix or final state, or a time-out.
    WindowsLocationFix wait(int timeoutMs)
    {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping and after each wake-up, so an outcome that came
        // before the wait is returned at once and a spurious wake-up is ignored. With a time-out
        // of 0 this is one look at the outcome.
        if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return outcome_.has_value(); })) {
            return WindowsLocationFix{WindowsLocationState::timedOut, 0, 0};
        }
        return *outcome_;
    }

private:
    void settle(const WindowsLocationFix& outcome)
    {
        {
            const std::lock_guard lock(mutex_);
            // The first outcome stays: a fix followed by REPORT_ERROR is still reported as that
            // fix.
            if (outcome_) {
                return;
            }
            outcome_ = outcome;
        }
        changed_.notify_all();
    }

    // The one reference of the creator; whoever else keeps the sink adds its own.
    std::atomic<ULONG> references_{1};
    std::mutex mutex_;
    std::condition_variable changed_;
    // Written on the service's threads and read by the waiter, so touch it only under mutex_.
    // Empty means that nothing final has come yet.
    std::optional<WindowsLocationFix> outcome_;
};

bool createLocation(ComRef<ILocation>& location)
{
    return SUCCEEDED(CoCreateInstance(CLSID_Location, nullptr, CLSCTX_INPROC_SERVER, __uuidof(ILocation),
                                      reinterpret_cast<void**>(location.out())));
}

// The state once the program has asked for reports: before that the service may not have looked.
WindowsLocationState registeredState(ILocation* location)
{
    ComRef<ReportSink> sink(new ReportSink());
    const HRESULT registered = location->RegisterForReport(sink.get(), kLatLongReport, 0);
    if (FAILED(registered)) {
        return registered == E_ACCESSDENIED ? WindowsLocationState::denied : WindowsLocationState::failed;
    }
    LOCATION_REPORT_STATUS status = REPORT_NOT_SUPPORTED;
    const HRESULT asked = location->GetReportStatus(kLatLongReport, &status);
    // Comes before the check of the query, so that a failed query leaves no registration behind
    // either.
    location->UnregisterForReport(kLatLongReport);
    if (FAILED(asked)) {
        return asked == E_ACCESSDENIED ? WindowsLocationState::denied : WindowsLocationState::failed;
    }
    return stateOf(status);
}

} // namespace

WindowsLocationState windowsLocationState()
{
    // Declared before the COM reference and so destroyed after it: the object is released while
    // the apartment is still joined.
    const ComApartment com;
    ComRef<ILocation> location;
    if (!com.usable() || !createLocation(location)) {
        return WindowsLocationState::unsupported;
    }
    return registeredState(location.get());
}

WindowsLocationState requestWindowsLocation()
{
    const ComApartment com;
    ComRef<ILocation> location;
    if (!com.usable() || !createLocation(location)) {
        return WindowsLocationState::unsupported;
    }
    IID types[] = {kLatLongReport};
    // Systems that leave the choice to the settings answer at once; the state then tells what they allow.
    location->RequestPermissions(nullptr, types, 1, TRUE);
    // The result of the request is not looked at; a refusal shows up in the state read here.
    return registeredState(location.get());
}

WindowsLocationFix readWindowsLocation(int timeoutMs)
{
    const ComApartment com;
    ComRef<ILocation> location;
    if (!com.usable() || !createLocation(location)) {
        return WindowsLocationFix{WindowsLocationState::unsupported, 0, 0};
    }
    location->SetDesiredAccuracy(kLatLongReport, LOCATION_DESIRED_ACCURACY_HIGH);
    ComRef<ReportSink> sink(new ReportSink());
    const HRESULT registered = location->RegisterForReport(sink.get(), kLatLongReport, 0);
    if (FAILED(registered)) {
        return WindowsLocationFix{
            registered == E_ACCESSDENIED ? WindowsLocationState::denied : WindowsLocationState::failed, 0, 0};
    }
    ComRef<ILocationReport> last;
    std::optional<WindowsLocationFix> fix;
    // Asked after registering, so a report that arrives meanwhile is already kept by the sink.
    if (SUCCEEDED(location->GetReport(kLatLongReport, last.out()))) {
        fix = latLongOf(last.get());
    }
    const WindowsLocationFix outcome = fix ? *fix : sink->wait(timeoutMs);
    location->UnregisterForReport(kLatLongReport);
    return outcome;
}

} // namespace merovin::os
