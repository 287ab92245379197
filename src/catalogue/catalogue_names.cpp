/*
 * Builds the four name tables behind the catalogue: scenes, layers, tags and input axes. Each
 * table is a constant local static, built on the first call of its function and handed out by
 * reference from then on. The named accessors for scenes and layers pick rows by fixed position,
 * so the order of those rows is part of the contract.
 */
#include "catalogue/catalogue_names.h"

namespace catalogue {

const std::vector<SceneRecord>& SRScenes::All() {
    // Scene numbers run from 0 to 7 without a gap, so here a row's number equals its position.
    static const std::vector<SceneRecord> all{{"Spalsh_QNG", 0}, {"Cover", 1}, {"Help", 2},   {"LevelSelect", 3},
                                              {"Loading", 4},    {"Shop", 5},  {"Garage", 6}, {"ingame", 7}};
    return all;
}

const std::vector<LayerRecord>& SRLayers::All() {
    // Numbers 3, 6 and 7 have no row, so position and layer number part ways: Water is layer 4 in
    // position 3, and Vehicle is layer 8 in position 5.
    static const std::vector<LayerRecord> all{{"Default", 0},
                                              {"TransparentFX", 1},
                                              {"Ignore Raycast", 2},
                                              {"Water", 4},
                                              {"UI", 5},
                                              {"Vehicle", 8},
                                              {"Wheel", 9},
                                              {"Ground", 10},
                                              {"Shodow", 11},
                                              {"Item", 12},
                                              {"TrafficPoint", 13},
                                              {"SmallItem", 14},
                                              {"Build", 15},
                                              {"Goods", 16},
                                              {"ParkingArrow", 17},
                                              {"Zombie", 18},
                                              {"GuardRail", 19},
                                              {"Animal", 20},
                                              {"Human", 21},
                                              {"NpcCar", 22},
                                              {"LampAndPoles", 23},
                                              {"Roadblock", 24},
                                              {"Other", 25},
                                              {"OtherStatic", 26},
                                              {"OtherUnBroken", 27},
                                              {"OtherBroken", 28},
                                              {"BarrierVehicle", 29},
                                              {"CarCreatTrigger", 30}};
    return all;
}

const std::vector<std::string>& SRTags::All() {
    // Repeats the string constants of SRTags by hand, so a tag added or renamed has to change in
    // both places.
    static const std::vector<std::string> all{"Untagged",     "Respawn",      "Finish",         "EditorOnly",
                                              "MainCamera",   "Player",       "GameController", "RoadPoint",
                                              "Car Collider", "MissionPoint", "FinalPoint",     "AnimTag",
                                              "CarBody",      "TruckBody",    "Fire",           "SmallCar"};
    return all;
}

const std::vector<InputAxis>& SRInput::All() {
    // The vector holds copies of the SRInput members, so an entry has a different address from the
    // member it came from.
    static const std::vector<InputAxis> all{
        Horizontal, Vertical,          Fire1,  Fire2,  Fire3,        Jump,          Mouse_X,
        Mouse_Y,    Mouse_ScrollWheel, Submit, Cancel, LeftVertical, LeftHorizontal};
    return all;
}

}  // namespace catalogue
