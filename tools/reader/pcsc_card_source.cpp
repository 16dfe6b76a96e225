/*
 * Polls the first PC/SC reader for a card and reads its ATR and UID. The constructor opens one
 * context that the later calls share and the destructor releases; when that fails, readerNames()
 * stays empty and poll() therefore finds nothing. The UID of the last good read is kept between
 * polls to tell a card that stayed from a new one. Without KESTRUNE_HAVE_PCSC the same methods
 * exist but yield nothing.
 */
#include "pcsc_card_source.h"

#include <cstdio>

#ifdef KESTRUNE_HAVE_PCSC
#include <winscard.h>
#endif

namespace kestrune {

namespace {

[[maybe_unused]] std::string hex(const unsigned char* bytes, unsigned long length)
{
    std::string out;
    // Two digits and the terminator: byte 10 becomes "0A".
    char buffer[3];
    for (unsigned long i = 0; i < length; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
        out += buffer;
    }
    return out;
}

[[maybe_unused]] std::string codeText(long code)
{
    char buffer[16];
    // A negative code in a 64-bit long would print sixteen digits; the mask keeps eight, so -1
    // gives 0xffffffff.
    std::snprintf(buffer, sizeof buffer, "0x%08lx", static_cast<unsigned long>(code) & 0xffffffffUL);
    return buffer;
}

} // namespace

#ifdef KESTRUNE_HAVE_PCSC

struct PcscCardSource::Native {
    SCARDCONTEXT context = 0;
    bool open = false;
};

PcscCardSource::PcscCardSource(std::function<void(const std::string&)> log) : log_(std::move(log)), native_(new Native)
{
    const LONG rc = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &native_->context);
    if (rc != SCARD_S_SUCCESS) {
        noteProblem("PC/SC: service not available (" + codeText(rc) + "); plain cards come from the scenario only");
        return;
    }
    // Must be set before readerNames() is called, which returns an empty list while it is false.
    native_->open = true;
    if (readerNames().empty()) {
        noteProblem("PC/SC: no reader found; plain cards come from the scenario only");
    }
}

PcscCardSource::~PcscCardSource()
{
    if (native_->open) {
        SCardReleaseContext(native_->context);
    }
    delete native_;
}

std::vector<std::string> PcscCardSource::readerNames()
{
    std::vector<std::string> names;
    if (!native_->open) {
        return names;
    }
    DWORD length = 0;
    // Without a buffer the call only reports the length needed; the second call fills the names
    // in.
    LONG rc = SCardListReaders(native_->context, nullptr, nullptr, &length);
    if (rc != SCARD_S_SUCCESS || length == 0) {
        if (rc != SCARD_E_NO_READERS_AVAILABLE) {
            noteProblem("PC/SC: listing readers failed (" + codeText(rc) + ")");
        }
        return names;
    }
    std::string buffer(length, '\0');
    rc = SCardListReaders(native_->context, nullptr, buffer.data(), &length);
    if (rc != SCARD_S_SUCCESS) {
        return names;
    }
    // Names lie end to end, each with its terminator, and an empty name ends the list: "A\0B\0\0"
    // gives A and B.
    for (const char* name = buffer.c_str(); *name != '\0'; name += std::char_traits<char>::length(name) + 1) {
        names.emplace_back(name);
    }
    return names;
}

std::optional<PcscCardSource::Card> PcscCardSource::poll()
{
    const auto readers = readerNames();
    if (readers.empty()) {
        // Forgetting the UID makes the same card count as new once it is put back.
        lastUid_.clear();
        return std::nullopt;
    }
    SCARD_READERSTATE state{};
    state.szReader = readers.front().c_str();
    // With an unaware state and a timeout of 0 the call reports the current state at once instead
    // of waiting for a change.
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    if (SCardGetStatusChange(native_->context, 0, &state, 1) != SCARD_S_SUCCESS ||
        (state.dwEventState & SCARD_STATE_PRESENT) == 0) {
        lastUid_.clear();
        return std::nullopt;
    }
    SCARDHANDLE card = 0;
    DWORD protocol = 0;
    LONG rc = SCardConnect(native_->context, readers.front().c_str(), SCARD_SHARE_SHARED,
                           SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &protocol);
    if (rc != SCARD_S_SUCCESS) {
        // lastUid_ is kept here, so a card that fails to connect for one poll still counts as
        // already read on the next.
        noteProblem("SCardConnect failed: [" + codeText(rc) + "]");
        return std::nullopt;
    }
    Card result;
    result.atr = hex(state.rgbAtr, state.cbAtr);
    const unsigned char getUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
    unsigned char answer[64];
    DWORD answerLength = sizeof answer;
    const SCARD_IO_REQUEST* pci = protocol == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
    rc = SCardTransmit(card, pci, getUid, sizeof getUid, nullptr, answer, &answerLength);
    SCardDisconnect(card, SCARD_LEAVE_CARD);
    // The answer ends in two status bytes, 90 00 on success. The length is tested first so that
    // the indexes cannot wrap below zero. Six bytes 04 A1 B2 C3 90 00 give the UID "04A1B2C3".
    if (rc != SCARD_S_SUCCESS || answerLength < 2 || answer[answerLength - 2] != 0x90 ||
        answer[answerLength - 1] != 0x00) {
        noteProblem("Card present but GET UID failed (ATR: " + result.atr + ")");
        return std::nullopt;
    }
    result.uid = hex(answer, answerLength - 2);
    // Compare before the next line overwrites lastUid_, or each card would look already read.
    result.alreadyRead = result.uid == lastUid_;
    lastUid_ = result.uid;
    return result;
}

#else

struct PcscCardSource::Native {};

PcscCardSource::PcscCardSource(std::function<void(const std::string&)> log) : log_(std::move(log))
{
    noteProblem("PC/SC: built without pcsc-lite; plain cards come from the scenario only");
}

PcscCardSource::~PcscCardSource() = default;

std::vector<std::string> PcscCardSource::readerNames()
{
    return {};
}

std::optional<PcscCardSource::Card> PcscCardSource::poll()
{
    return std::nullopt;
}

#endif

void PcscCardSource::noteProblem(const std::string& problem)
{
    // A problem that repeats on every poll is logged once.
    if (problem != lastProblem_) {
        // Only the latest text is remembered: problems A, A, B, A log three lines.
        lastProblem_ = problem;
        log_(problem);
    }
}

} // namespace kestrune
