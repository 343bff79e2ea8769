#pragma once
// The logger of the server traffic: LogSocket tags protocol lines; the other levels write as
// LogUtil does. Log and D write nothing. Safe on the socket threads.
#include <string_view>

class LogUtil_dvk {
public:
    static void LogSocket(std::string_view msg);
    static void Log(std::string_view) {}
    static void D(std::string_view) {}
    static void I(std::string_view msg);
    static void U(std::string_view msg);
    static void W(std::string_view msg);
    static void LogError(std::string_view msg);
};
