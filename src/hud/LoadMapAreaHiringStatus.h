#pragma once
// The record of an area that got a hire tip when the map was loaded.
class LoadMapAreaHiringStatus {
public:
    // 1: the area's hire tip was put up.
    int isOpenHire = 0;
};
