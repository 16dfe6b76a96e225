#pragma once

#include "app/models/template_record.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// The values of a reader scan event, as the validator hands them over.
struct ReaderScanEventValues {
    std::optional<QString> appVersion;
    std::optional<QString> deviceId;
    std::optional<bool> isLoyalty;
    bool isValid = false;
    std::optional<QString> locationId;
    std::optional<QString> locationName;
    std::optional<QString> memberEmail;
    std::optional<QString> memberId;
    std::optional<QString> memberName;
    QString passId;
    QString redemptionValue;
    std::optional<QString> rejectionReason;
    qint64 scanTime = 0;
    std::optional<QString> templateId;
    QString userId;
    std::optional<QString> walletType;
};

// The scan_events document of a reader scan, keys in their fixed order; optional keys only when set.
firestore::Map buildReaderScanEvent(const ReaderScanEventValues& values);

// The pass holder's name by the holder-name rule (template may be null); none when none is found. A card
// issued at the desk names its holder in templateFields.holderName.
std::optional<QString> memberNameForPass(const firestore::Map& pass, const TemplateRecord* templateRecord);
// The name a members document gives: its `name`, else `firstName` and `lastName`; none when blank.
std::optional<QString> memberRecordName(const firestore::Map& member);
// The first usable e-mail of the pass's email, customFields.email, templateFields.email.
std::optional<QString> memberEmailForPass(const firestore::Map& pass);
// The template's type is "loyalty", or the design's useStampCollection is true.
bool isLoyaltyScan(const TemplateRecord* templateRecord, const firestore::Map* passDesign);

// "<wallet type> tail=<last 8 characters> outcome=<label> ms=<ms>", logged under lcScan; only the payload's tail
// is written.
QString scanOutcomeLogLine(qint64 elapsedMs, const QString& outcome, const QString& payload,
                           const std::optional<QString>& walletType);
// "valid", "not_found", or "invalid(<reason name or unknown>)".
QString scanOutcomeOf(bool isValid, const std::optional<QString>& reasonName);

// A scan within this time after a visit's start belongs to that visit.
inline constexpr qint64 kVisitWindowMs = 300'000;

struct DailyEntranceVerdict {
    bool exceeded = false;
    qint64 visitNumber = 1;
    bool operator==(const DailyEntranceVerdict&) const = default;
};
// The daily entrance limit for a scan at `nowMs` after today's valid scan times (any order).
DailyEntranceVerdict dailyEntranceCheck(qint64 limit, qint64 nowMs, std::vector<qint64> scanTimes);

// One valid scan of today and the desk (install id) that made it; empty: not known.
struct DeskScan {
    qint64 time = 0;
    QString desk;
};
// The same with the desks known: a scan made at another desk than the visit's first one starts a visit of
// its own, and a scan at `desk` joins an open visit only when that visit began at `desk` (an unknown desk
// on either side joins the last one as above). One pass shown at two desks at once is two entrances.
DailyEntranceVerdict dailyEntranceCheck(qint64 limit, qint64 nowMs, std::vector<DeskScan> scans, const QString& desk);

// The index of the candidate whose template id stands first in `preferred`; ties and no match give the
// lowest index. A candidate without a template id is compared as "".
int pickScanCandidateIndex(const std::vector<std::optional<QString>>& candidateTemplateIds,
                           const QStringList& preferred);

} // namespace merovin
