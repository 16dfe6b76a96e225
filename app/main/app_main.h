#pragma once

#include "platform/host/host_services.h"

#include <string>
#include <vector>

namespace merovin {

// The application's entry: builds the root view inside the host's engine view.
int runApplication(HostServices& host, const std::vector<std::string>& arguments);

} // namespace merovin
