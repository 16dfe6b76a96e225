/*
 * Declares the Windows runtime interfaces for toasts by hand, as abstract structs whose virtual
 * methods stand in the order of the system's method tables. A call goes by its position in the
 * table, so adding, removing or moving a method redirects every later one. The interface ids at
 * the end are what QueryInterface and RoGetActivationFactory are given to obtain a matching
 * pointer; each must belong to the struct it is used with.
 */
#pragma once

// The parts of the Windows toast and XML runtime interfaces that the toast notifier calls, in their
// binary layout; mingw ships no headers for them. Methods after the last one used are left out.
#include <windows.h>

#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>

namespace merovin::os::toast {

// The method names are the interfaces' own (their binary layout), not ours.
// NOLINTBEGIN(readability-identifier-naming)

// {F7F3A506-1E87-42D6-BCFB-B8C809FA5494}: passed through, never called.
struct IXmlDocument : IInspectable {};

// {6CD0E74E-EE65-4489-9EBF-CA43E87BA637}
struct IXmlDocumentIO : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

// Declared ahead because the handler below takes a pointer to it, while its own add_Activated
// takes the handler.
struct IToastNotification;

// TypedEventHandler<ToastNotification, Object>, {AB54DE2D-97D9-5528-B6AD-105AFE156530}
struct IToastActivatedHandler : IUnknown {
    // The base is IUnknown, not IInspectable, as for all runtime delegates: Invoke follows three
    // inherited methods, not six.
    virtual HRESULT STDMETHODCALLTYPE Invoke(IToastNotification* sender, IInspectable* args) = 0;
};

// {997E2675-059E-4E60-8B06-1760917C8B80}
struct IToastNotification : IInspectable {
    // This method and those up to remove_Dismissed hold their places. Counting from 0 after the
    // six of IInspectable, get_Content is 6 and add_Activated is 11; without them it would be
    // called as 6.
    virtual HRESULT STDMETHODCALLTYPE get_Content(IXmlDocument** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExpirationTime(IInspectable* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpirationTime(IInspectable** value) = 0;
    // The handler type is left general: any interface pointer fills the same place in the call.
    virtual HRESULT STDMETHODCALLTYPE add_Dismissed(IUnknown* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Activated(IToastActivatedHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Activated(EventRegistrationToken token) = 0;
};

// {9DFB9FD1-143A-490E-90BF-B9FBA7132DE7}
struct IToastNotification2 : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Tag(HSTRING value) = 0;
    // Keeps put_Group at its place, two after put_Tag.
    virtual HRESULT STDMETHODCALLTYPE get_Tag(HSTRING* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Group(HSTRING value) = 0;
};

// {04124B20-82C6-4229-B109-FD9ED4662B53}
struct IToastNotificationFactory : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* content, IToastNotification** value) = 0;
};

// {75927B93-03F3-41EC-91D3-6E5BAC1B38E7}
struct IToastNotifier : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification* notification) = 0;
    virtual HRESULT STDMETHODCALLTYPE Hide(IToastNotification* notification) = 0;
};

// {50AC103F-D235-4598-BBEF-98FE4D1A3AD4}
struct IToastNotificationManagerStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier** value) = 0;
    // For programs without a package, which have to name their application id; the method above
    // takes it from the package.
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING applicationId, IToastNotifier** value) = 0;
};

// {E3BF92F3-C197-436F-8265-0625824F8DAC}
struct IToastActivatedEventArgs : IInspectable {
    // The caller owns the returned string and has to delete it.
    virtual HRESULT STDMETHODCALLTYPE get_Arguments(HSTRING* value) = 0;
};

// The first three groups of the written id are numbers and the last two are single bytes in
// reading order, so BCFB-B8C809FA5494 becomes the eight bytes from 0xbc to 0x94.
inline constexpr GUID kIidXmlDocument = {0xf7f3a506, 0x1e87, 0x42d6, {0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94}};
inline constexpr GUID kIidXmlDocumentIO = {
    0x6cd0e74e, 0xee65, 0x4489, {0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37}};
inline constexpr GUID kIidToastActivatedHandler = {
    0xab54de2d, 0x97d9, 0x5528, {0xb6, 0xad, 0x10, 0x5a, 0xfe, 0x15, 0x65, 0x30}};
inline constexpr GUID kIidToastNotification2 = {
    0x9dfb9fd1, 0x143a, 0x490e, {0x90, 0xbf, 0xb9, 0xfb, 0xa7, 0x13, 0x2d, 0xe7}};
inline constexpr GUID kIidToastNotificationFactory = {
    0x04124b20, 0x82c6, 0x4229, {0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53}};
inline constexpr GUID kIidToastNotificationManagerStatics = {
    0x50ac103f, 0xd235, 0x4598, {0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4}};
inline constexpr GUID kIidToastActivatedEventArgs = {
    0xe3bf92f3, 0xc197, 0x436f, {0x82, 0x65, 0x06, 0x25, 0x82, 0x4f, 0x8d, 0xac}};
// A marker interface without methods of its own: answering to it in QueryInterface is all an
// object does to be called from any thread.
inline constexpr GUID kIidAgileObject = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

// NOLINTEND(readability-identifier-naming)

} // namespace merovin::os::toast
