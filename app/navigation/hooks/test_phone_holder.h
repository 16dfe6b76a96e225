#pragma once

class QObject;

namespace merovin {

class AppContext;
class TestPhonesHolder;

// The run's test phones: requests as the signed-in user, the verified list taken from each loaded
// account document.
QObject* makeTestPhoneHolder(AppContext& owner);
// The holder of the context, null when it has none.
TestPhonesHolder* testPhonesOf(AppContext* context);

} // namespace merovin
