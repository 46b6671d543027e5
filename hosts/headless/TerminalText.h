#pragma once

#include <string>
#include <string_view>

// Text from a file, made safe to print to a terminal: printable ASCII and well-formed UTF-8 stay as they are;
// control characters (escape sequences among them), C1 controls and bytes that are no UTF-8 become "\xNN".
std::string escapeForTerminal(std::string_view text);
