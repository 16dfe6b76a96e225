#pragma once

#include <QString>
#include <functional>

namespace merovin {

// The few texts the kit shows itself, looked up anew at every use.
enum class MerovinKitText {
    close,
    cancel,
    retry,
    loadMore,
    showPassword,
    hidePassword,
    decrease,
    increase,
    enterPhoneNumber,
    invalidPhoneNumber,
    fieldRequired,
    somethingWentWrong,
    // Texts of the toolkit's own controls.
    back,
    clear,
    search,
    ok,
    selectDate,
    selectDateRange,
    selectTime,
    enterTime,
    switchToTimeInput,
    switchToTimeDial,
};

using MerovinKitTextLookup = std::function<QString(MerovinKitText)>;

// The text in the current application language: the catalogue's (the toolkit's own texts stay English),
// or an installed lookup's.
QString merovinKitText(MerovinKitText key);
QString merovinKitTextEnglish(MerovinKitText key);

// Replaces the catalogue by another lookup (a test's); an empty function restores the catalogue.
void setMerovinKitTextLookup(MerovinKitTextLookup lookup);

} // namespace merovin
