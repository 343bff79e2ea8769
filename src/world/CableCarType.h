#pragma once
// Where a cable car is in its cycle between the stations.
enum class CableCarType : int { Null = 0, Ready = 1, Wait = 2, Finish = 3, Moving = 4, WaitGetIn = 5 };
