#pragma once
// Values of the server's tutorial index that the client names; 1 to 8 are the main
// tutorial's resume points.
namespace Tutorial {

enum class SavePoint : int { None = 0, Finish = 9, Roulette = 10 };

}  // namespace Tutorial
