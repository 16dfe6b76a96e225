#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

// Plain cards on a real PC/SC reader, when the tool was built with pcsc-lite and the service runs.
// Every call returns at once (no waiting for a card); failures are logged and read as "nothing there".
class PcscCardSource {
public:
    struct Card {
        std::string uid; // upper-case hexadecimal
        std::string atr;
        bool alreadyRead = false; // the same card still lies on the reader
    };

    explicit PcscCardSource(std::function<void(const std::string&)> log);
    ~PcscCardSource();
    PcscCardSource(const PcscCardSource&) = delete;
    PcscCardSource& operator=(const PcscCardSource&) = delete;

    // The readers PC/SC lists now (empty without PC/SC or without readers).
    std::vector<std::string> readerNames();
    // The card on the first reader, if any.
    std::optional<Card> poll();

private:
    std::function<void(const std::string&)> log_;
    struct Native;
    Native* native_ = nullptr;
    std::string lastUid_;
    std::string lastProblem_;

    void noteProblem(const std::string& problem);
};

} // namespace kestrune
