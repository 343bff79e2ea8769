/*
 * Forwards each level to LogUtil, except socket lines, which go straight to the engine log with
 * their own prefix and no colour markup.
 */
#include "core/LogUtil_dvk.h"

#include <string>

#include "core/LogUtil.h"
#include "engine/core/Log.h"

void LogUtil_dvk::LogSocket(std::string_view msg) { engine::Log::Info("Socket----:" + std::string(msg)); }
void LogUtil_dvk::I(std::string_view msg) { LogUtil::I(msg); }
void LogUtil_dvk::U(std::string_view msg) { LogUtil::U(msg); }
void LogUtil_dvk::W(std::string_view msg) { LogUtil::W(msg); }
void LogUtil_dvk::LogError(std::string_view msg) { LogUtil::E(msg); }
