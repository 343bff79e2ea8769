/*
 * Holds one record as a plain value: the constructor takes the nine numbers and leaves the text
 * empty, so the code that builds a record assigns msg afterwards.
 */
#pragma once
// The record of the older socket client: a received text and a character's pose.
#include <cstdint>
#include <string>

struct JFPackage {
    struct WorldPackage {
        std::string msg;
        uint8_t mEquipID = 0;
        uint8_t mAnimationID = 0;
        uint8_t mHP = 0;
        int16_t mPosx = 0, mPosy = 0, mPosz = 0;
        int16_t mRosx = 0, mRosy = 0, mRosz = 0;

        // The positions come first and the three bytes last, unlike the member order.
        WorldPackage(int16_t posx, int16_t posy, int16_t posz, int16_t rosx, int16_t rosy, int16_t rosz,
                     uint8_t equipID, uint8_t animationID, uint8_t hp)
            : mEquipID(equipID),
              mAnimationID(animationID),
              mHP(hp),
              mPosx(posx),
              mPosy(posy),
              mPosz(posz),
              mRosx(rosx),
              mRosy(rosy),
              mRosz(rosz) {}
    };
};
