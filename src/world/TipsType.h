#pragma once
// The kind of tips icon shown over a region.
enum class TipsType : int { Null = 0, Build = 1, Drinks = 2, Play = 3, Hire = 4, Danger = 5, Order = 6, Clean = 7 };
