/*
 * Starts the host, with a fixed program name when argv[0] is absent.
 */
#include "host/host_run.h"
#include "host/utf8_arguments.h"

int main(int argc, char** argv)
{
    const auto arguments = merovin::host::argumentsFromArgv(argc, argv);
    return merovin::host::runHost(argc > 0 && argv[0] ? argv[0] : "merovin", arguments);
}
