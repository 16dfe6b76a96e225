#pragma once

#include "app/screens/members/details/member_details_services.h"
#include "app/services/loyalty/stamp_service.h"
#include "app/widgets/scan_result/scan_result_services.h"

namespace merovin {

class AppContext;

// The signed-in account loyalty changes act for, with the desk's document store; no client while signed out.
StampAccount stampAccountOf(AppContext* context);

// The member page's stamp and points dialogs, sent as the signed-in account.
std::function<QCoro::Task<bool>(QWidget*, firestore::Map, TemplateRecord, LoyaltyCounter)>
memberLoyaltyDialog(AppContext& context);

// The compact member page's stamp and points sheets, sent as the signed-in account.
std::function<QCoro::Task<bool>(QWidget*, firestore::Map, TemplateRecord, LoyaltyCounter)>
compactMemberLoyaltySheets(AppContext& context);

// Fills the scan result dialog's stamp and points openers.
void setScanLoyaltyDialogs(ScanResultServices& services, AppContext& context);

} // namespace merovin
