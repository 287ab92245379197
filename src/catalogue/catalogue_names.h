/*
 * Gives the catalogue's entries names that the compiler can check. Scenes and layers are reached
 * through accessors that index the tables returned by All(), while layer masks and tags are
 * compile-time constants that need no table. Input axes are shared constant objects, which All()
 * gathers into a list. A change to one layer therefore touches its row, its accessor, the position
 * of every accessor after it, and its mask.
 */
#pragma once

#include "catalogue/catalogue.h"

// The scenes, layers, tags and input axes the game is set up with, by name. The game itself
// names them in its own code; a test holds these lists against what the engine is given.

namespace catalogue {

// The positions are written out and operator[] does no range check, so a removed row would make
// the last accessor read past the end, and a reordered one would silently return another scene.
// The references stay valid because the table is never changed after it is built.
struct SRScenes {
    static const std::vector<SceneRecord>& All();
    static const SceneRecord& Spalsh_QNG() { return All()[0]; }
    static const SceneRecord& Cover() { return All()[1]; }
    static const SceneRecord& Help() { return All()[2]; }
    static const SceneRecord& LevelSelect() { return All()[3]; }
    static const SceneRecord& Loading() { return All()[4]; }
    static const SceneRecord& Shop() { return All()[5]; }
    static const SceneRecord& Garage() { return All()[6]; }
    static const SceneRecord& ingame() { return All()[7]; }
};

// The index in each accessor is the row's position in the table, not the layer number.
struct SRLayers {
    static const std::vector<LayerRecord>& All();
    static const LayerRecord& Default() { return All()[0]; }
    static const LayerRecord& TransparentFX() { return All()[1]; }
    static const LayerRecord& Ignore_Raycast() { return All()[2]; }
    // Position 3 holds layer 4, because layer number 3 has no row.
    static const LayerRecord& Water() { return All()[3]; }
    static const LayerRecord& UI() { return All()[4]; }
    // From here to the end the position is the layer number minus 3: layer 8 sits at 5, and layer
    // 30 at 27.
    static const LayerRecord& Vehicle() { return All()[5]; }
    static const LayerRecord& Wheel() { return All()[6]; }
    static const LayerRecord& Ground() { return All()[7]; }
    static const LayerRecord& Shodow() { return All()[8]; }
    static const LayerRecord& Item() { return All()[9]; }
    static const LayerRecord& TrafficPoint() { return All()[10]; }
    static const LayerRecord& SmallItem() { return All()[11]; }
    static const LayerRecord& Build() { return All()[12]; }
    static const LayerRecord& Goods() { return All()[13]; }
    static const LayerRecord& ParkingArrow() { return All()[14]; }
    static const LayerRecord& Zombie() { return All()[15]; }
    static const LayerRecord& GuardRail() { return All()[16]; }
    static const LayerRecord& Animal() { return All()[17]; }
    static const LayerRecord& Human() { return All()[18]; }
    static const LayerRecord& NpcCar() { return All()[19]; }
    static const LayerRecord& LampAndPoles() { return All()[20]; }
    static const LayerRecord& Roadblock() { return All()[21]; }
    static const LayerRecord& Other() { return All()[22]; }
    static const LayerRecord& OtherStatic() { return All()[23]; }
    static const LayerRecord& OtherUnBroken() { return All()[24]; }
    static const LayerRecord& OtherBroken() { return All()[25]; }
    static const LayerRecord& BarrierVehicle() { return All()[26]; }
    static const LayerRecord& CarCreatTrigger() { return All()[27]; }
};

// Each layer's mask is 1 shifted left by its layer number, not by its position in SRLayers. Masks
// combine with |, so Water | UI is 16 + 32 = 48.
struct SRLayerMask {
    static constexpr int Default = 1;
    static constexpr int TransparentFX = 2;
    static constexpr int Ignore_Raycast = 4;
    // 1 << 4; the value 8 is skipped along with layer number 3.
    static constexpr int Water = 16;
    static constexpr int UI = 32;
    static constexpr int Vehicle = 256;
    static constexpr int Wheel = 512;
    static constexpr int Ground = 1024;
    static constexpr int Shodow = 2048;
    static constexpr int Item = 4096;
    static constexpr int TrafficPoint = 8192;
    static constexpr int SmallItem = 16384;
    static constexpr int Build = 32768;
    static constexpr int Goods = 65536;
    static constexpr int ParkingArrow = 131072;
    static constexpr int Zombie = 262144;
    static constexpr int GuardRail = 524288;
    static constexpr int Animal = 1048576;
    static constexpr int Human = 2097152;
    static constexpr int NpcCar = 4194304;
    static constexpr int LampAndPoles = 8388608;
    static constexpr int Roadblock = 16777216;
    static constexpr int Other = 33554432;
    static constexpr int OtherStatic = 67108864;
    static constexpr int OtherUnBroken = 134217728;
    static constexpr int OtherBroken = 268435456;
    static constexpr int BarrierVehicle = 536870912;
    // 1 << 30, the highest single bit that a positive 32-bit int can hold.
    static constexpr int CarCreatTrigger = 1073741824;
    // Sets bits 0 to 30, including 3, 6 and 7, which have no named layer. Bit 31 stays clear.
    static constexpr int All = 2147483647;
    static constexpr int None = 0;
};

// These are plain character pointers, so == between two of them compares addresses. Compare the
// text instead, for example through std::string.
struct SRTags {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* GameController = "GameController";
    static constexpr const char* RoadPoint = "RoadPoint";
    // The tag's text has a space where the identifier needs an underscore; code that builds a tag
    // from the member's name would not match it.
    static constexpr const char* Car_Collider = "Car Collider";
    static constexpr const char* MissionPoint = "MissionPoint";
    static constexpr const char* FinalPoint = "FinalPoint";
    static constexpr const char* AnimTag = "AnimTag";
    static constexpr const char* CarBody = "CarBody";
    static constexpr const char* TruckBody = "TruckBody";
    static constexpr const char* Fire = "Fire";
    static constexpr const char* SmallCar = "SmallCar";
    static const std::vector<std::string>& All();
};

// Inline static members give one object for the whole program, however many source files include
// this header.
struct SRInput {
    static inline const InputAxis Horizontal{"Horizontal"};
    static inline const InputAxis Vertical{"Vertical"};
    static inline const InputAxis Fire1{"Fire1"};
    static inline const InputAxis Fire2{"Fire2"};
    static inline const InputAxis Fire3{"Fire3"};
    static inline const InputAxis Jump{"Jump"};
    // As with the tags, the axis name has a space where the identifier has an underscore.
    static inline const InputAxis Mouse_X{"Mouse X"};
    static inline const InputAxis Mouse_Y{"Mouse Y"};
    static inline const InputAxis Mouse_ScrollWheel{"Mouse ScrollWheel"};
    static inline const InputAxis Submit{"Submit"};
    static inline const InputAxis Cancel{"Cancel"};
    static inline const InputAxis LeftVertical{"LeftVertical"};
    static inline const InputAxis LeftHorizontal{"LeftHorizontal"};
    /// Every axis, in order.
    static const std::vector<InputAxis>& All();
};

}  // namespace catalogue
