// Written by scripts/make_catalogue.py from the content; run it again after adding content.
#include "catalogue/catalogue_data.h"

namespace catalogue {

// The table is a function-local static, built on the first call and kept until the program ends,
// so the reference stays valid and the root folder can store its address. C++ makes that first
// build happen once even if several threads call together. The other folders here follow the same
// pattern.
const ResourceFolder& SRResources::Level::Folder() {
    // Records are sorted as text, not by number: Level10 is at index 1, Level16 at 2 and Level2
    // only at 3. The numbers also have gaps, with nothing between 10 and 16 or between 16 and 26,
    // so find a level by its name or path and not by its position or by counting records.
    static const ResourceFolder folder({{"Level1", "Level/Level1", ResourceKind::Template},
                                        {"Level10", "Level/Level10", ResourceKind::Template},
                                        {"Level16", "Level/Level16", ResourceKind::Template},
                                        {"Level2", "Level/Level2", ResourceKind::Template},
                                        {"Level26", "Level/Level26", ResourceKind::Template},
                                        {"Level3", "Level/Level3", ResourceKind::Template},
                                        {"Level4", "Level/Level4", ResourceKind::Template},
                                        {"Level5", "Level/Level5", ResourceKind::Template},
                                        {"Level6", "Level/Level6", ResourceKind::Template},
                                        {"Level7", "Level/Level7", ResourceKind::Template},
                                        {"Level8", "Level/Level8", ResourceKind::Template},
                                        {"Level9", "Level/Level9", ResourceKind::Template}},
                                       {});
    return folder;
}

// The name is the last part of the path, and both are spelled as the content spells them, brackets
// and odd forms such as arrwos included. Changing a spelling here alone would leave the record
// with a path that the content does not have.
const ResourceFolder& SRResources::Items::Folder() {
    // The Chinese text is part of the name. std::string compares bytes, so "BusStop" does not
    // equal "(公交站)BusStop", and this source must keep the encoding that the file names use. The
    // bracketed prefix is also all that separates the two CarDecorate records by name. In byte
    // order '(' comes before capitals and capitals before small letters, which puts Node and
    // arrwos last.
    static const ResourceFolder folder(
        {{"(Level1Tip1)", "Items/(Level1Tip1)", ResourceKind::Template},
         {"(Level1Tip2)", "Items/(Level1Tip2)", ResourceKind::Template},
         {"(Level2Tip1)", "Items/(Level2Tip1)", ResourceKind::Template},
         {"(Level2Tip2)", "Items/(Level2Tip2)", ResourceKind::Template},
         {"(Level2Tip3)", "Items/(Level2Tip3)", ResourceKind::Template},
         {"(停车点)ParkPoint", "Items/(停车点)ParkPoint", ResourceKind::Template},
         {"(公交站)BusStop", "Items/(公交站)BusStop", ResourceKind::Template},
         {"(关卡车后门)CloseTruckDoor1", "Items/(关卡车后门)CloseTruckDoor1", ResourceKind::Template},
         {"(关卡车门234)CloseTruckDoor234", "Items/(关卡车门234)CloseTruckDoor234", ResourceKind::Template},
         {"(关门)CloseTheDoor", "Items/(关门)CloseTheDoor", ResourceKind::Template},
         {"(切换到小汽车1)ChangeToDriveSmallCar1", "Items/(切换到小汽车1)ChangeToDriveSmallCar1",
          ResourceKind::Template},
         {"(切换到小汽车2)ChangeToDriveSmallCar2", "Items/(切换到小汽车2)ChangeToDriveSmallCar2",
          ResourceKind::Template},
         {"(切换到小汽车3)ChangeToDriveSmallCar3", "Items/(切换到小汽车3)ChangeToDriveSmallCar3",
          ResourceKind::Template},
         {"(切换到驾驶卡车)ChangeToDriveTruckNode", "Items/(切换到驾驶卡车)ChangeToDriveTruckNode",
          ResourceKind::Template},
         {"(卸车)UnlockBody", "Items/(卸车)UnlockBody", ResourceKind::Template},
         {"(大卡车停车点)ParkTruckCarNode", "Items/(大卡车停车点)ParkTruckCarNode", ResourceKind::Template},
         {"(完成任务)MissionComplete", "Items/(完成任务)MissionComplete", ResourceKind::Template},
         {"(小汽车下车点)UnloadSmallCarNode", "Items/(小汽车下车点)UnloadSmallCarNode", ResourceKind::Template},
         {"(小汽车停车点)ParkSmallCarNode", "Items/(小汽车停车点)ParkSmallCarNode", ResourceKind::Template},
         {"(开卡车后门)OpenTruckDoor1", "Items/(开卡车后门)OpenTruckDoor1", ResourceKind::Template},
         {"(开卡车门234)OpenTruckDoor234", "Items/(开卡车门234)OpenTruckDoor234", ResourceKind::Template},
         {"(开始卸载小汽车)StartUnloadSmallCar", "Items/(开始卸载小汽车)StartUnloadSmallCar", ResourceKind::Template},
         {"(开门)OpenTheDoor", "Items/(开门)OpenTheDoor", ResourceKind::Template},
         {"(引导点)GuidePoint", "Items/(引导点)GuidePoint", ResourceKind::Template},
         {"(挂车)GetBody", "Items/(挂车)GetBody", ResourceKind::Template},
         {"(汽车摆设1)CarDecorate", "Items/(汽车摆设1)CarDecorate", ResourceKind::Template},
         {"(汽车摆设2)CarDecorate", "Items/(汽车摆设2)CarDecorate", ResourceKind::Template},
         {"Node", "Items/Node", ResourceKind::Template},
         {"arrwos", "Items/arrwos", ResourceKind::Template}},
        {});
    return folder;
}

// The one folder of textures. Unload sends these records to the TextureCache instead of the
// engine's resources, and GetContents(ResourceKind::Template) on this folder gives an empty list.
const ResourceFolder& SRResources::Icon::Folder() {
    // Rail sorts between the two numbered runs, so Map1 to Map4 are at indexes 1 to 4 but Wheel1
    // to Wheel5 are at 6 to 10.
    static const ResourceFolder folder({{"Installed", "Icon/Installed", ResourceKind::Texture},
                                        {"Map1", "Icon/Map1", ResourceKind::Texture},
                                        {"Map2", "Icon/Map2", ResourceKind::Texture},
                                        {"Map3", "Icon/Map3", ResourceKind::Texture},
                                        {"Map4", "Icon/Map4", ResourceKind::Texture},
                                        {"Rail", "Icon/Rail", ResourceKind::Texture},
                                        {"Wheel1", "Icon/Wheel1", ResourceKind::Texture},
                                        {"Wheel2", "Icon/Wheel2", ResourceKind::Texture},
                                        {"Wheel3", "Icon/Wheel3", ResourceKind::Texture},
                                        {"Wheel4", "Icon/Wheel4", ResourceKind::Texture},
                                        {"Wheel5", "Icon/Wheel5", ResourceKind::Texture}},
                                       {});
    return folder;
}

// Here the position does follow the number, from Showcar1 at index 0 to Showcar6 at index 5. That
// holds only while the numbers have one digit: a Showcar10 would sort in right after Showcar1 and
// move the rest down by one.
const ResourceFolder& SRResources::ShowBus::Folder() {
    static const ResourceFolder folder({{"Showcar1", "ShowBus/Showcar1", ResourceKind::Template},
                                        {"Showcar2", "ShowBus/Showcar2", ResourceKind::Template},
                                        {"Showcar3", "ShowBus/Showcar3", ResourceKind::Template},
                                        {"Showcar4", "ShowBus/Showcar4", ResourceKind::Template},
                                        {"Showcar5", "ShowBus/Showcar5", ResourceKind::Template},
                                        {"Showcar6", "ShowBus/Showcar6", ResourceKind::Template}},
                                       {});
    return folder;
}

// These names begin with a digit, so they can be strings but not C++ identifiers. They too sort as
// text: a 180Road would land between 0Road and 90Road, because '1' comes before '9'.
const ResourceFolder& SRResources::RoadMapData::Folder() {
    static const ResourceFolder folder({{"0Road", "RoadMapData/0Road", ResourceKind::Template},
                                        {"90Road", "RoadMapData/90Road", ResourceKind::Template}},
                                       {});
    return folder;
}

// The empty second list means no sub-folders, so GetContentsRecursive gives the same six records
// as GetContents, and UnloadAll does the same work as UnloadAllRecursive. This is true of each
// folder here except the root.
const ResourceFolder& SRResources::Fous::Folder() {
    // Trailer is also the start of TrailerWheel, so a lookup has to compare whole names; a prefix
    // match would find both.
    static const ResourceFolder folder({{"Flatbed", "Fous/Flatbed", ResourceKind::Template},
                                        {"Fou1", "Fous/Fou1", ResourceKind::Template},
                                        {"Fou2", "Fous/Fou2", ResourceKind::Template},
                                        {"Tanker", "Fous/Tanker", ResourceKind::Template},
                                        {"Trailer", "Fous/Trailer", ResourceKind::Template},
                                        {"TrailerWheel", "Fous/TrailerWheel", ResourceKind::Template}},
                                       {});
    return folder;
}

// Three folders use the names SmallCar1 to SmallCar3: this one, SmallCar_Model and Visual. The
// path tells them apart, as in SmallCar/SmallCar1 and Visual/SmallCar1, and since Resource's
// equality compares the path too, the records count as different.
const ResourceFolder& SRResources::SmallCar::Folder() {
    // CarWheel comes first, so SmallCar1 is at index 1 here but at index 0 in SmallCar_Model. An
    // index taken from one list does not fit the other.
    static const ResourceFolder folder({{"CarWheel", "SmallCar/CarWheel", ResourceKind::Template},
                                        {"SmallCar1", "SmallCar/SmallCar1", ResourceKind::Template},
                                        {"SmallCar2", "SmallCar/SmallCar2", ResourceKind::Template},
                                        {"SmallCar3", "SmallCar/SmallCar3", ResourceKind::Template}},
                                       {});
    return folder;
}

// The numbered names start with a small letter, and case counts in a comparison: Bus/car1 is not
// Traffic/Car1, by name or by path.
const ResourceFolder& SRResources::Bus::Folder() {
    // TruckWheel takes index 0 because capitals sort before small letters, which leaves car1 to
    // car6 at indexes 1 to 6. A loop that wants the numbered cars alone has to pass over the wheel
    // by name, as its kind is Template as well.
    static const ResourceFolder folder({{"TruckWheel", "Bus/TruckWheel", ResourceKind::Template},
                                        {"car1", "Bus/car1", ResourceKind::Template},
                                        {"car2", "Bus/car2", ResourceKind::Template},
                                        {"car3", "Bus/car3", ResourceKind::Template},
                                        {"car4", "Bus/car4", ResourceKind::Template},
                                        {"car5", "Bus/car5", ResourceKind::Template},
                                        {"car6", "Bus/car6", ResourceKind::Template}},
                                       {});
    return folder;
}

// This folder's name extends that of SmallCar, so a test for paths that start with "SmallCar"
// takes in both. With the slash, "SmallCar/", the test matches the other folder alone.
const ResourceFolder& SRResources::SmallCar_Model::Folder() {
    static const ResourceFolder folder({{"SmallCar1", "SmallCar_Model/SmallCar1", ResourceKind::Template},
                                        {"SmallCar2", "SmallCar_Model/SmallCar2", ResourceKind::Template},
                                        {"SmallCar3", "SmallCar_Model/SmallCar3", ResourceKind::Template}},
                                       {});
    return folder;
}

// CabDriver sorts before the passengers, so Passenger1 to Passenger3 are at indexes 1 to 3, and a
// pick among passengers by index has to start at 1.
const ResourceFolder& SRResources::People::Folder() {
    static const ResourceFolder folder({{"CabDriver", "People/CabDriver", ResourceKind::Template},
                                        {"Passenger1", "People/Passenger1", ResourceKind::Template},
                                        {"Passenger2", "People/Passenger2", ResourceKind::Template},
                                        {"Passenger3", "People/Passenger3", ResourceKind::Template}},
                                       {});
    return folder;
}

// The kind says how a record is loaded and unloaded, not what it shows: Buggy and Workbench are
// both templates. Code that must tell them apart has to go by name.
const ResourceFolder& SRResources::Playground::Folder() {
    static const ResourceFolder folder({{"Buggy", "Playground/Buggy", ResourceKind::Template},
                                        {"Helicopter", "Playground/Helicopter", ResourceKind::Template},
                                        {"Walker", "Playground/Walker", ResourceKind::Template},
                                        {"Workbench", "Playground/Workbench", ResourceKind::Template}},
                                       {});
    return folder;
}

// The root's own records such as PromotBanner are not part of this folder and have no folder in
// their path. Unloading this folder drops GameCard and GameRow and leaves those as they are.
const ResourceFolder& SRResources::Promotion::Folder() {
    static const ResourceFolder folder({{"GameCard", "Promotion/GameCard", ResourceKind::Template},
                                        {"GameRow", "Promotion/GameRow", ResourceKind::Template}},
                                       {});
    return folder;
}

// Props/Cone and Visual/Cone share a name. A search by name through the root's recursive list
// meets this one first, because the root lists Props before Visual.
const ResourceFolder& SRResources::Props::Folder() {
    static const ResourceFolder folder(
        {{"Cone", "Props/Cone", ResourceKind::Template}, {"Crate", "Props/Crate", ResourceKind::Template}}, {});
    return folder;
}

// RoadMapData paths also start with "Road", so a prefix test for this folder needs the slash, as
// in "Road/".
const ResourceFolder& SRResources::Road::Folder() {
    // The order is by name and not by place along a road: End is at index 3 and Start at index 4,
    // so walking this list does not lay out a route.
    static const ResourceFolder folder({{"BridgeHard", "Road/BridgeHard", ResourceKind::Template},
                                        {"CornerEasy", "Road/CornerEasy", ResourceKind::Template},
                                        {"CornerTight", "Road/CornerTight", ResourceKind::Template},
                                        {"End", "Road/End", ResourceKind::Template},
                                        {"Start", "Road/Start", ResourceKind::Template},
                                        {"StraightEasy", "Road/StraightEasy", ResourceKind::Template},
                                        {"StraightParked", "Road/StraightParked", ResourceKind::Template}},
                                       {});
    return folder;
}

// All 23 records are templates, so GetContents() and GetContents(ResourceKind::Template) hold the
// same data. The first returns a reference to the stored list, while the second copies each record
// into a new vector on every call.
const ResourceFolder& SRResources::Scenery::Folder() {
    // CityBlock1 to CityBlock4 are at indexes 1 to 4 only because BayBox alone sorts before them.
    // A new name such as Bench would move them to 2 to 5, so stored indexes do not survive added
    // content.
    static const ResourceFolder folder({{"BayBox", "Scenery/BayBox", ResourceKind::Template},
                                        {"CityBlock1", "Scenery/CityBlock1", ResourceKind::Template},
                                        {"CityBlock2", "Scenery/CityBlock2", ResourceKind::Template},
                                        {"CityBlock3", "Scenery/CityBlock3", ResourceKind::Template},
                                        {"CityBlock4", "Scenery/CityBlock4", ResourceKind::Template},
                                        {"ContainerBlue", "Scenery/ContainerBlue", ResourceKind::Template},
                                        {"ContainerRust", "Scenery/ContainerRust", ResourceKind::Template},
                                        {"DeadZone", "Scenery/DeadZone", ResourceKind::Template},
                                        {"Fence", "Scenery/Fence", ResourceKind::Template},
                                        {"KerbRun", "Scenery/KerbRun", ResourceKind::Template},
                                        {"LampPost", "Scenery/LampPost", ResourceKind::Template},
                                        {"LaneDashes", "Scenery/LaneDashes", ResourceKind::Template},
                                        {"LineShort", "Scenery/LineShort", ResourceKind::Template},
                                        {"Office", "Scenery/Office", ResourceKind::Template},
                                        {"Pallets", "Scenery/Pallets", ResourceKind::Template},
                                        {"Pine", "Scenery/Pine", ResourceKind::Template},
                                        {"Ramp", "Scenery/Ramp", ResourceKind::Template},
                                        {"Slope", "Scenery/Slope", ResourceKind::Template},
                                        {"StationGate", "Scenery/StationGate", ResourceKind::Template},
                                        {"Tree", "Scenery/Tree", ResourceKind::Template},
                                        {"Warehouse", "Scenery/Warehouse", ResourceKind::Template},
                                        {"YardBase", "Scenery/YardBase", ResourceKind::Template},
                                        {"YardEdge", "Scenery/YardEdge", ResourceKind::Template}},
                                       {});
    return folder;
}

// A whole-name search for Banner finds this record and not the root's PromotBanner; a search for
// names that merely contain Banner finds both.
const ResourceFolder& SRResources::StandInAds::Folder() {
    static const ResourceFolder folder({{"Banner", "StandInAds/Banner", ResourceKind::Template},
                                        {"Interstitial", "StandInAds/Interstitial", ResourceKind::Template},
                                        {"RewardedVideo", "StandInAds/RewardedVideo", ResourceKind::Template}},
                                       {});
    return folder;
}

// The materials Car1Body and Car1Wheel begin with the name Car1, but nothing in these tables links
// them to this folder. A shared number is no proof that two records belong together.
const ResourceFolder& SRResources::Traffic::Folder() {
    static const ResourceFolder folder({{"Car1", "Traffic/Car1", ResourceKind::Template},
                                        {"Car2", "Traffic/Car2", ResourceKind::Template},
                                        {"Car3", "Traffic/Car3", ResourceKind::Template}},
                                       {});
    return folder;
}

// Related parts are not side by side, since the order is by the first letters: the five names
// ending in Button are at indexes 1, 5, 6, 8 and 10.
const ResourceFolder& SRResources::UI::Folder() {
    static const ResourceFolder folder({{"Badge", "UI/Badge", ResourceKind::Template},
                                        {"CloseButton", "UI/CloseButton", ResourceKind::Template},
                                        {"DialogFrame", "UI/DialogFrame", ResourceKind::Template},
                                        {"DropDown", "UI/DropDown", ResourceKind::Template},
                                        {"FWindow", "UI/FWindow", ResourceKind::Template},
                                        {"GalleryButton", "UI/GalleryButton", ResourceKind::Template},
                                        {"IconButton", "UI/IconButton", ResourceKind::Template},
                                        {"Panel", "UI/Panel", ResourceKind::Template},
                                        {"PrimaryButton", "UI/PrimaryButton", ResourceKind::Template},
                                        {"ProgressBar", "UI/ProgressBar", ResourceKind::Template},
                                        {"SecondaryButton", "UI/SecondaryButton", ResourceKind::Template},
                                        {"Slider", "UI/Slider", ResourceKind::Template},
                                        {"TitleBar", "UI/TitleBar", ResourceKind::Template},
                                        {"Toggle", "UI/Toggle", ResourceKind::Template}},
                                       {});
    return folder;
}

// The numbers have gaps: there is Bus2 and Bus6 but no Bus1, and Truck1 is followed by Truck3.
// Code that builds a path from a number, such as "Visual/Truck" and 2, can ask for a record that
// is not in this table.
const ResourceFolder& SRResources::Visual::Folder() {
    static const ResourceFolder folder({{"Bus2", "Visual/Bus2", ResourceKind::Template},
                                        {"Bus6", "Visual/Bus6", ResourceKind::Template},
                                        {"Cone", "Visual/Cone", ResourceKind::Template},
                                        {"ParkBay", "Visual/ParkBay", ResourceKind::Template},
                                        {"SmallCar1", "Visual/SmallCar1", ResourceKind::Template},
                                        {"SmallCar2", "Visual/SmallCar2", ResourceKind::Template},
                                        {"SmallCar3", "Visual/SmallCar3", ResourceKind::Template},
                                        {"Trailer1", "Visual/Trailer1", ResourceKind::Template},
                                        {"Truck1", "Visual/Truck1", ResourceKind::Template},
                                        {"Truck3", "Visual/Truck3", ResourceKind::Template},
                                        {"Truck4", "Visual/Truck4", ResourceKind::Template},
                                        {"Truck5", "Visual/Truck5", ResourceKind::Template}},
                                       {});
    return folder;
}

// Paths here carry no folder: the record is "Asphalt" and not "materials/Asphalt", so the folder
// cannot be worked out from the path as it can for the other sub-folders. Unload hands that bare
// path to the ModelLibrary.
const ResourceFolder& SRResources::materials::Folder() {
    // Two records stand on each row, read across and then down. Asphalt and Beacon take indexes 0
    // and 1, so for cars 1 to 6 the body is at twice the car's number and the wheel one after it:
    // Car6Body is at 12 and Car6Wheel at 13.
    static const ResourceFolder folder(
        {{"Asphalt", "Asphalt", ResourceKind::Material},     {"Beacon", "Beacon", ResourceKind::Material},
         {"Car1Body", "Car1Body", ResourceKind::Material},   {"Car1Wheel", "Car1Wheel", ResourceKind::Material},
         {"Car2Body", "Car2Body", ResourceKind::Material},   {"Car2Wheel", "Car2Wheel", ResourceKind::Material},
         {"Car3Body", "Car3Body", ResourceKind::Material},   {"Car3Wheel", "Car3Wheel", ResourceKind::Material},
         {"Car4Body", "Car4Body", ResourceKind::Material},   {"Car4Wheel", "Car4Wheel", ResourceKind::Material},
         {"Car5Body", "Car5Body", ResourceKind::Material},   {"Car5Wheel", "Car5Wheel", ResourceKind::Material},
         {"Car6Body", "Car6Body", ResourceKind::Material},   {"Car6Wheel", "Car6Wheel", ResourceKind::Material},
         {"Chrome", "Chrome", ResourceKind::Material},       {"CityWall1", "CityWall1", ResourceKind::Material},
         {"CityWall2", "CityWall2", ResourceKind::Material}, {"CityWall3", "CityWall3", ResourceKind::Material},
         {"Glass", "Glass", ResourceKind::Material},         {"Glow", "Glow", ResourceKind::Material},
         {"Grass", "Grass", ResourceKind::Material},         {"Indicator", "Indicator", ResourceKind::Material},
         {"Lamp", "Lamp", ResourceKind::Material},           {"Paint", "Paint", ResourceKind::Material},
         {"TailLamp", "TailLamp", ResourceKind::Material},   {"Window", "Window", ResourceKind::Material}},
        {});
    return folder;
}

// The first call builds the whole tree, because the initialiser calls Folder() on each sub-folder.
// Those statics are finished before the root is, and statics are destroyed in reverse order, so
// the sub-folders outlive the root and the pointers it stores stay valid for as long as it exists.
const ResourceFolder& SRResources::Folder() {
    // GetContentsRecursive gives these 25 records first, then the sub-folders in the order of the
    // second list, which is not alphabetical. Level1 is therefore at index 25, Items begins at 37
    // after the twelve levels, and the full list has 205 records. The one Text record, gde_data,
    // is at index 24, so a request for that kind gives a list of one.
    static const ResourceFolder folder(
        {{"AdNetworkManagers", "AdNetworkManagers", ResourceKind::Template},
         {"AppInfos", "AppInfos", ResourceKind::Template},
         {"CarTriggerPoint", "CarTriggerPoint", ResourceKind::Template},
         {"Dialog", "Dialog", ResourceKind::Template},
         {"ExitGame", "ExitGame", ResourceKind::Template},
         {"FadeCanvas", "FadeCanvas", ResourceKind::Template},
         {"MessageBox", "MessageBox", ResourceKind::Template},
         {"MissionArrow", "MissionArrow", ResourceKind::Template},
         {"MobileCarControl", "MobileCarControl", ResourceKind::Template},
         {"MobileScreenshotManager", "MobileScreenshotManager", ResourceKind::Template},
         {"ParkInfo", "ParkInfo", ResourceKind::Template},
         {"PromotBanner", "PromotBanner", ResourceKind::Template},
         {"PromotFullScreenInterstital", "PromotFullScreenInterstital", ResourceKind::Template},
         {"PromotInterstital", "PromotInterstital", ResourceKind::Template},
         {"PromotMoreGamesList", "PromotMoreGamesList", ResourceKind::Template},
         {"PromotMoregames", "PromotMoregames", ResourceKind::Template},
         {"PromotSystemManagers", "PromotSystemManagers", ResourceKind::Template},
         {"QuenvoralGames_PublisherInfos", "QuenvoralGames_PublisherInfos", ResourceKind::Template},
         {"RatemeLevelHandler", "RatemeLevelHandler", ResourceKind::Template},
         {"SDKManager", "SDKManager", ResourceKind::Template},
         {"Tip1", "Tip1", ResourceKind::Template},
         {"Tip2", "Tip2", ResourceKind::Template},
         {"WatchAdToUnlockItem", "WatchAdToUnlockItem", ResourceKind::Template},
         {"changer", "changer", ResourceKind::Template},
         {"gde_data", "gde_data", ResourceKind::Text}},
        {&Level::Folder(),          &Items::Folder(),  &Icon::Folder(),       &ShowBus::Folder(),
         &RoadMapData::Folder(),    &Fous::Folder(),   &SmallCar::Folder(),   &Bus::Folder(),
         &SmallCar_Model::Folder(), &People::Folder(), &Playground::Folder(), &Promotion::Folder(),
         &Props::Folder(),          &Road::Folder(),   &Scenery::Folder(),    &StandInAds::Folder(),
         &Traffic::Folder(),        &UI::Folder(),     &Visual::Folder(),     &materials::Folder()});
    // A sub-folder left out of the second list would still answer through its own Folder(), but
    // the root's recursive list and UnloadAllRecursive would pass over it without any error.
    // UnloadAll on the root reaches only the 25 records above.
    return folder;
}

}  // namespace catalogue
