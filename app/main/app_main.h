#pragma once

#include "platform/host/host_services.h"

#include <string>
#include <vector>

class QLibrary;

namespace merovin {

// The application's entry: builds the root view inside the host's engine view.
int runApplication(HostServices& host, const std::vector<std::string>& arguments);

// The camera views' video library, loaded on the first call only; null when it cannot be loaded.
QLibrary* videoBackEnd();

} // namespace merovin
