#pragma once

#include <string>

// "SIGTERM", "SIGXFSZ", "SIGRTMIN+6", or "signal 32" for one without a name. The
// numbers are Linux's, which the Windows build also reports its ends under.
std::string signalName(int number);
