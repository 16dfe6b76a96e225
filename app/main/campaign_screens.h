#pragma once

#include "app/main/route_pages.h"

#include <memory>

namespace merovin {

class CampaignsHolder;
class SignInState;

// The campaigns holder over the API client `user` holds at each follow.
std::unique_ptr<CampaignsHolder> campaignsHolderFor(SignInState* user);

// The campaigns page, over the context's template selection, signed-in user and document store.
QWidget* campaignsPage(const RoutePageRequest& request);

} // namespace merovin
