#pragma once
// The MD5 of the player state (the account fields left out), so that two runs can be compared
// from their logs.
#include <string>

std::string PlayerStateDigest();
