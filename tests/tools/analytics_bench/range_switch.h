#pragma once

#include <QByteArray>

// Times a switch of the template analytics from 30 to 90 days over saved answers that a loopback listener gives
// after a set time: the pick to the answer, and the answer to the new report's first paint and to its paint at full
// opacity, beside a stock panel's first paint. Returns the exit code.
int runRangeSwitchBench(const QByteArray& answer30, const QByteArray& answer90, int runs, int answerMs);
