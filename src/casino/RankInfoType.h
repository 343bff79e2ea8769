/*
 * Tells the roulette page which ranking a tab or reply concerns.
 */
#pragma once
enum class RankInfoType : int { None = 0, World = 1, Daily = 2, Previous = 3 };
