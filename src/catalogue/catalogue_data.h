// Written by scripts/make_catalogue.py from the content; run it again after adding content.
#pragma once

#include "catalogue/catalogue.h"

namespace catalogue {

// Gives entries in a tree of resource folders C++ names, so a misspelt resource fails to compile.
// The structs hold no data and act as nested name scopes: each declares its own static Folder(),
// and its other members forward to whatever that returns. A named accessor fetches the folder's
// direct contents and picks one entry by a fixed position. The names are therefore only as right
// as the match between those positions and the order of the list behind Folder(), so the two must
// change together.
struct SRResources {
    // Only declared here, so it needs exactly one definition in a source file. The other members
    // are defined inside the class and are implicitly inline, which lets many source files include
    // this header without clashing at link time.
    static const ResourceFolder& Folder();
    // Hands back the folder's own list without copying it, so the result is valid only as long as
    // that list is. Writing plain auto for the result copies the whole vector; const auto& does
    // not.
    static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
    // Unlike the overload above, this returns a vector by value. Keep it in a local before taking
    // references to its elements: a reference bound to GetContents(kind)[0] dangles once the
    // statement ends, because the temporary vector is destroyed there.
    static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
    // The positions used by the named accessors apply to GetContents() and not to this list, so
    // don't carry an index from one to the other.
    static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
    // Also returns by value, so call it once before a loop rather than on each pass, and keep the
    // vector alive while its elements are in use.
    static std::vector<Resource> GetContentsRecursive(ResourceKind kind) { return Folder().GetContentsRecursive(kind); }
    // The lookup runs on each call and nothing is cached here. The vector's operator[] does no
    // bounds check, so a list that is empty or shorter than expected gives undefined behaviour,
    // not an exception. This struct's own accessors need at least 25 entries, positions 0 to 24.
    // The numbers are compiled into each source file that calls them, so those files must be
    // rebuilt whenever the order changes.
    static const Resource& AdNetworkManagers() { return Folder().GetContents()[0]; }
    static const Resource& AppInfos() { return Folder().GetContents()[1]; }
    static const Resource& CarTriggerPoint() { return Folder().GetContents()[2]; }
    static const Resource& Dialog() { return Folder().GetContents()[3]; }
    static const Resource& ExitGame() { return Folder().GetContents()[4]; }
    static const Resource& FadeCanvas() { return Folder().GetContents()[5]; }
    static const Resource& MessageBox() { return Folder().GetContents()[6]; }
    static const Resource& MissionArrow() { return Folder().GetContents()[7]; }
    static const Resource& MobileCarControl() { return Folder().GetContents()[8]; }
    static const Resource& MobileScreenshotManager() { return Folder().GetContents()[9]; }
    static const Resource& ParkInfo() { return Folder().GetContents()[10]; }
    static const Resource& PromotBanner() { return Folder().GetContents()[11]; }
    static const Resource& PromotFullScreenInterstital() { return Folder().GetContents()[12]; }
    static const Resource& PromotInterstital() { return Folder().GetContents()[13]; }
    // Easily confused with PromotMoregames() just below, which has a lower-case g and no List.
    // They are separate entries at 14 and 15; in a byte-wise sort the capital G comes first.
    static const Resource& PromotMoreGamesList() { return Folder().GetContents()[14]; }
    static const Resource& PromotMoregames() { return Folder().GetContents()[15]; }
    static const Resource& PromotSystemManagers() { return Folder().GetContents()[16]; }
    static const Resource& QuenvoralGames_PublisherInfos() { return Folder().GetContents()[17]; }
    static const Resource& RatemeLevelHandler() { return Folder().GetContents()[18]; }
    static const Resource& SDKManager() { return Folder().GetContents()[19]; }
    static const Resource& Tip1() { return Folder().GetContents()[20]; }
    static const Resource& Tip2() { return Folder().GetContents()[21]; }
    static const Resource& WatchAdToUnlockItem() { return Folder().GetContents()[22]; }
    // The two lower-case names come after the capitalised ones, as in a case-sensitive sort.
    // Sorting this list without regard to case would move changer from 23 to 3, just after
    // CarTriggerPoint, and push Dialog and the entries after it one place along, so their
    // accessors would return the wrong resource without any error.
    static const Resource& changer() { return Folder().GetContents()[23]; }
    static const Resource& gde_data() { return Folder().GetContents()[24]; }
    // Shows the pattern the other nested structs repeat: a private view of one folder, with
    // positions starting again at 0. Position 0 here is Level1, while position 0 in the enclosing
    // struct is AdNetworkManagers.
    struct Level {
        // This declaration hides the enclosing struct's Folder(). Without it, the unqualified
        // calls below would still compile, because name lookup carries on into SRResources, and
        // Level1() would then return entry 0 of the outer folder.
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        // A const auto& local works with both overloads: here it extends the life of the returned
        // vector, and with the overload above it simply refers to the existing list. A non-const
        // reference compiles with neither.
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        // Positions follow the names compared as text, not as numbers: Level1, Level10, Level16,
        // Level2, Level26, Level3. To go from a level number to a resource, don't index
        // GetContents() with number - 1; for level 2 that gives position 1, which is Level10.
        static const Resource& Level1() { return Folder().GetContents()[0]; }
        static const Resource& Level10() { return Folder().GetContents()[1]; }
        // If a new entry were inserted at position 2 and this header left as it was, Level16()
        // would return the new entry, Level2() would return Level16, and so on down the list, with
        // no compile error.
        static const Resource& Level16() { return Folder().GetContents()[2]; }
        static const Resource& Level2() { return Folder().GetContents()[3]; }
        static const Resource& Level26() { return Folder().GetContents()[4]; }
        // From here to Level9() the position is the level number plus 2, because Level10, Level16
        // and Level26 sort ahead of Level3. Adding another two-digit level that starts with 1 or 2
        // would change that offset.
        static const Resource& Level3() { return Folder().GetContents()[5]; }
        static const Resource& Level4() { return Folder().GetContents()[6]; }
        static const Resource& Level5() { return Folder().GetContents()[7]; }
        static const Resource& Level6() { return Folder().GetContents()[8]; }
        static const Resource& Level7() { return Folder().GetContents()[9]; }
        static const Resource& Level8() { return Folder().GetContents()[10]; }
        static const Resource& Level9() { return Folder().GetContents()[11]; }
    };
    // The longest list in the header, with positions 0 to 28. Many accessor names contain Chinese
    // characters, so callers must spell them with exactly the same characters, and the compiler
    // must read this header and the calling files in the encoding they were saved in.
    struct Items {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        // Level 1 has two tips, at 0 and 1, and level 2 has three, at 2 to 4, so there is no fixed
        // stride from level and tip number to position. These are also different entries from
        // Tip1() and Tip2() in the enclosing struct.
        static const Resource& Level1Tip1() { return Folder().GetContents()[0]; }
        static const Resource& Level1Tip2() { return Folder().GetContents()[1]; }
        static const Resource& Level2Tip1() { return Folder().GetContents()[2]; }
        static const Resource& Level2Tip2() { return Folder().GetContents()[3]; }
        static const Resource& Level2Tip3() { return Folder().GetContents()[4]; }
        static const Resource& 停车点ParkPoint() { return Folder().GetContents()[5]; }
        static const Resource& 公交站BusStop() { return Folder().GetContents()[6]; }
        // The closing entries for door 1 and doors 234 are at 7 and 8, while the opening ones are
        // at 19 and 20. Other open and close pairs are split in the same way, so don't expect a
        // partner at the neighbouring position.
        static const Resource& 关卡车后门CloseTruckDoor1() { return Folder().GetContents()[7]; }
        static const Resource& 关卡车门234CloseTruckDoor234() { return Folder().GetContents()[8]; }
        static const Resource& 关门CloseTheDoor() { return Folder().GetContents()[9]; }
        // The three numbered variants are consecutive, with variant n at position 9 + n, so
        // variant 3 is at 12. The truck version follows at 13 and is not a fourth variant.
        static const Resource& 切换到小汽车1ChangeToDriveSmallCar1() { return Folder().GetContents()[10]; }
        static const Resource& 切换到小汽车2ChangeToDriveSmallCar2() { return Folder().GetContents()[11]; }
        static const Resource& 切换到小汽车3ChangeToDriveSmallCar3() { return Folder().GetContents()[12]; }
        static const Resource& 切换到驾驶卡车ChangeToDriveTruckNode() { return Folder().GetContents()[13]; }
        static const Resource& 卸车UnlockBody() { return Folder().GetContents()[14]; }
        static const Resource& 大卡车停车点ParkTruckCarNode() { return Folder().GetContents()[15]; }
        static const Resource& 完成任务MissionComplete() { return Folder().GetContents()[16]; }
        static const Resource& 小汽车下车点UnloadSmallCarNode() { return Folder().GetContents()[17]; }
        static const Resource& 小汽车停车点ParkSmallCarNode() { return Folder().GetContents()[18]; }
        static const Resource& 开卡车后门OpenTruckDoor1() { return Folder().GetContents()[19]; }
        static const Resource& 开卡车门234OpenTruckDoor234() { return Folder().GetContents()[20]; }
        static const Resource& 开始卸载小汽车StartUnloadSmallCar() { return Folder().GetContents()[21]; }
        static const Resource& 开门OpenTheDoor() { return Folder().GetContents()[22]; }
        static const Resource& 引导点GuidePoint() { return Folder().GetContents()[23]; }
        static const Resource& 挂车GetBody() { return Folder().GetContents()[24]; }
        // The digit that tells these two apart sits in the middle of the name, before the Latin
        // part, which makes it easy to pick the wrong one.
        static const Resource& 汽车摆设1CarDecorate() { return Folder().GetContents()[25]; }
        static const Resource& 汽车摆设2CarDecorate() { return Folder().GetContents()[26]; }
        // Node and arrwos come last, after the names that begin with Chinese characters, although
        // a byte-wise sort of the accessor names would put both earlier. Take the order from the
        // folder's list and don't rebuild it by sorting these names.
        static const Resource& Node() { return Folder().GetContents()[27]; }
        static const Resource& arrwos() { return Folder().GetContents()[28]; }
    };
    // Three groups share this list: one single entry, the maps and then the wheels, with Rail
    // between the last two. A new map would therefore shift Rail and all five wheels.
    struct Icon {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Installed() { return Folder().GetContents()[0]; }
        // With Installed at 0, map n is at position n, so Map4 is at 4.
        static const Resource& Map1() { return Folder().GetContents()[1]; }
        static const Resource& Map2() { return Folder().GetContents()[2]; }
        static const Resource& Map3() { return Folder().GetContents()[3]; }
        static const Resource& Map4() { return Folder().GetContents()[4]; }
        static const Resource& Rail() { return Folder().GetContents()[5]; }
        // Wheel n is at position n + 5, so Wheel1 is at 6 and Wheel5 at 10. The offset counts the
        // six entries ahead of the wheels and changes if one is added or removed there.
        static const Resource& Wheel1() { return Folder().GetContents()[6]; }
        static const Resource& Wheel2() { return Folder().GetContents()[7]; }
        static const Resource& Wheel3() { return Folder().GetContents()[8]; }
        static const Resource& Wheel4() { return Folder().GetContents()[9]; }
        static const Resource& Wheel5() { return Folder().GetContents()[10]; }
    };
    // The cars are the only named entries, so car n is at position n - 1 and Showcar6 is at 5.
    // Compare Bus below, where a wheel entry comes first and the offset is different.
    struct ShowBus {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Showcar1() { return Folder().GetContents()[0]; }
        static const Resource& Showcar2() { return Folder().GetContents()[1]; }
        static const Resource& Showcar3() { return Folder().GetContents()[2]; }
        static const Resource& Showcar4() { return Folder().GetContents()[3]; }
        static const Resource& Showcar5() { return Folder().GetContents()[4]; }
        static const Resource& Showcar6() { return Folder().GetContents()[5]; }
    };
    // The smallest kind of folder here: the accessors need just two entries, at 0 and 1.
    struct RoadMapData {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        // A C++ identifier can't begin with a digit, so the name needs a prefix. An underscore
        // followed by a digit is allowed for a class member, whereas an underscore followed by a
        // capital letter is reserved everywhere.
        static const Resource& _0Road() { return Folder().GetContents()[0]; }
        static const Resource& _90Road() { return Folder().GetContents()[1]; }
    };
    // Positions 0 to 5 mix numbered and plain names, so only Fou1 and Fou2 have a position equal
    // to their number.
    struct Fous {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Flatbed() { return Folder().GetContents()[0]; }
        static const Resource& Fou1() { return Folder().GetContents()[1]; }
        static const Resource& Fou2() { return Folder().GetContents()[2]; }
        static const Resource& Tanker() { return Folder().GetContents()[3]; }
        // Trailer comes before TrailerWheel because a name sorts ahead of a longer one that starts
        // with it. The names differ only in that suffix, so check which of the two a caller means.
        static const Resource& Trailer() { return Folder().GetContents()[4]; }
        static const Resource& TrailerWheel() { return Folder().GetContents()[5]; }
    };
    // SmallCar1 to SmallCar3 also exist in SmallCar_Model and Visual. Each struct looks in its own
    // folder, so the qualifier decides which resource comes back, and swapping one qualifier for
    // another still compiles.
    struct SmallCar {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        // The wheel takes position 0, which is why small car n is at n here but at n - 1 in
        // SmallCar_Model.
        static const Resource& CarWheel() { return Folder().GetContents()[0]; }
        static const Resource& SmallCar1() { return Folder().GetContents()[1]; }
        static const Resource& SmallCar2() { return Folder().GetContents()[2]; }
        static const Resource& SmallCar3() { return Folder().GetContents()[3]; }
    };
    // The car accessors start with a lower-case letter, unlike those in Traffic. C++ names are
    // case-sensitive, so Bus::Car1() does not compile.
    struct Bus {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& TruckWheel() { return Folder().GetContents()[0]; }
        // Car n is at position n because TruckWheel occupies 0. Code that loops over the cars by
        // index must start at 1, or it picks up the wheel as well.
        static const Resource& car1() { return Folder().GetContents()[1]; }
        static const Resource& car2() { return Folder().GetContents()[2]; }
        static const Resource& car3() { return Folder().GetContents()[3]; }
        static const Resource& car4() { return Folder().GetContents()[4]; }
        static const Resource& car5() { return Folder().GetContents()[5]; }
        static const Resource& car6() { return Folder().GetContents()[6]; }
    };
    // Holds no wheel entry, so the numbering starts straight away: SmallCar1 is at 0 and SmallCar3
    // at 2. An index worked out for SmallCar is one too high here, and for the third car it runs
    // past the last named entry.
    struct SmallCar_Model {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& SmallCar1() { return Folder().GetContents()[0]; }
        static const Resource& SmallCar2() { return Folder().GetContents()[1]; }
        static const Resource& SmallCar3() { return Folder().GetContents()[2]; }
    };
    // The driver is at 0 and passenger n is at n. To pick a passenger by index, use 1 to 3;
    // starting from 0 would include the driver.
    struct People {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& CabDriver() { return Folder().GetContents()[0]; }
        static const Resource& Passenger1() { return Folder().GetContents()[1]; }
        static const Resource& Passenger2() { return Folder().GetContents()[2]; }
        static const Resource& Passenger3() { return Folder().GetContents()[3]; }
    };
    // The four names share no numbering, so use the accessors and don't compute positions.
    struct Playground {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Buggy() { return Folder().GetContents()[0]; }
        static const Resource& Helicopter() { return Folder().GetContents()[1]; }
        static const Resource& Walker() { return Folder().GetContents()[2]; }
        static const Resource& Workbench() { return Folder().GetContents()[3]; }
    };
    // Both accessors return references into the same list, so they stay valid only while that list
    // is neither destroyed nor reallocated.
    struct Promotion {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& GameCard() { return Folder().GetContents()[0]; }
        static const Resource& GameRow() { return Folder().GetContents()[1]; }
    };
    // Cone also exists in Visual, at position 2 there and 0 here. They are looked up in different
    // folders and must not be treated as interchangeable.
    struct Props {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Cone() { return Folder().GetContents()[0]; }
        static const Resource& Crate() { return Folder().GetContents()[1]; }
    };
    // The order is alphabetical and says nothing about sequence: End is at 3, ahead of Start at 4.
    // Code that needs a start or an end piece should ask for it by name.
    struct Road {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& BridgeHard() { return Folder().GetContents()[0]; }
        static const Resource& CornerEasy() { return Folder().GetContents()[1]; }
        static const Resource& CornerTight() { return Folder().GetContents()[2]; }
        static const Resource& End() { return Folder().GetContents()[3]; }
        static const Resource& Start() { return Folder().GetContents()[4]; }
        static const Resource& StraightEasy() { return Folder().GetContents()[5]; }
        static const Resource& StraightParked() { return Folder().GetContents()[6]; }
    };
    // Positions run from 0 to 22, and the numbered blocks are surrounded by unrelated names, so an
    // entry added near the top renumbers nearly the whole list.
    struct Scenery {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& BayBox() { return Folder().GetContents()[0]; }
        // City block n is at position n, since BayBox alone comes before the blocks. A fifth block
        // would take position 5 and move ContainerBlue and the entries after it along by one.
        static const Resource& CityBlock1() { return Folder().GetContents()[1]; }
        static const Resource& CityBlock2() { return Folder().GetContents()[2]; }
        static const Resource& CityBlock3() { return Folder().GetContents()[3]; }
        static const Resource& CityBlock4() { return Folder().GetContents()[4]; }
        static const Resource& ContainerBlue() { return Folder().GetContents()[5]; }
        static const Resource& ContainerRust() { return Folder().GetContents()[6]; }
        static const Resource& DeadZone() { return Folder().GetContents()[7]; }
        static const Resource& Fence() { return Folder().GetContents()[8]; }
        static const Resource& KerbRun() { return Folder().GetContents()[9]; }
        static const Resource& LampPost() { return Folder().GetContents()[10]; }
        static const Resource& LaneDashes() { return Folder().GetContents()[11]; }
        static const Resource& LineShort() { return Folder().GetContents()[12]; }
        static const Resource& Office() { return Folder().GetContents()[13]; }
        static const Resource& Pallets() { return Folder().GetContents()[14]; }
        static const Resource& Pine() { return Folder().GetContents()[15]; }
        static const Resource& Ramp() { return Folder().GetContents()[16]; }
        static const Resource& Slope() { return Folder().GetContents()[17]; }
        static const Resource& StationGate() { return Folder().GetContents()[18]; }
        static const Resource& Tree() { return Folder().GetContents()[19]; }
        static const Resource& Warehouse() { return Folder().GetContents()[20]; }
        static const Resource& YardBase() { return Folder().GetContents()[21]; }
        static const Resource& YardEdge() { return Folder().GetContents()[22]; }
    };
    // Three entries at 0 to 2, in alphabetical order. The banner and interstitial here are
    // separate from the Promot entries in the enclosing struct, which are looked up in a different
    // list.
    struct StandInAds {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Banner() { return Folder().GetContents()[0]; }
        static const Resource& Interstitial() { return Folder().GetContents()[1]; }
        static const Resource& RewardedVideo() { return Folder().GetContents()[2]; }
    };
    // Car n is at position n - 1. These capitalised names are not the car1 to car6 of Bus, where
    // the same number gives position n.
    struct Traffic {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Car1() { return Folder().GetContents()[0]; }
        static const Resource& Car2() { return Folder().GetContents()[1]; }
        static const Resource& Car3() { return Folder().GetContents()[2]; }
    };
    // Positions run from 0 to 13. The button entries are scattered, at 1, 5, 6, 8 and 10, so they
    // can't be taken as one range of the list.
    struct UI {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Badge() { return Folder().GetContents()[0]; }
        static const Resource& CloseButton() { return Folder().GetContents()[1]; }
        // A different entry from Dialog() in the enclosing struct, which is at position 3 of that
        // struct's own list.
        static const Resource& DialogFrame() { return Folder().GetContents()[2]; }
        static const Resource& DropDown() { return Folder().GetContents()[3]; }
        static const Resource& FWindow() { return Folder().GetContents()[4]; }
        static const Resource& GalleryButton() { return Folder().GetContents()[5]; }
        static const Resource& IconButton() { return Folder().GetContents()[6]; }
        static const Resource& Panel() { return Folder().GetContents()[7]; }
        static const Resource& PrimaryButton() { return Folder().GetContents()[8]; }
        static const Resource& ProgressBar() { return Folder().GetContents()[9]; }
        static const Resource& SecondaryButton() { return Folder().GetContents()[10]; }
        static const Resource& Slider() { return Folder().GetContents()[11]; }
        static const Resource& TitleBar() { return Folder().GetContents()[12]; }
        static const Resource& Toggle() { return Folder().GetContents()[13]; }
    };
    // The numbers in these names have gaps: there is Bus2 and Bus6 but no Bus1, and Truck1 and
    // Truck3 but no Truck2. Asking for a missing number by accessor fails to compile, while
    // computing its index would quietly return a neighbour.
    struct Visual {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Bus2() { return Folder().GetContents()[0]; }
        static const Resource& Bus6() { return Folder().GetContents()[1]; }
        static const Resource& Cone() { return Folder().GetContents()[2]; }
        static const Resource& ParkBay() { return Folder().GetContents()[3]; }
        // Small car n is at n + 3 in this folder, so SmallCar1 is at 4. That is the third offset
        // for the same three names, after n in SmallCar and n - 1 in SmallCar_Model.
        static const Resource& SmallCar1() { return Folder().GetContents()[4]; }
        static const Resource& SmallCar2() { return Folder().GetContents()[5]; }
        static const Resource& SmallCar3() { return Folder().GetContents()[6]; }
        static const Resource& Trailer1() { return Folder().GetContents()[7]; }
        // Truck1 is at 8 and Truck3 directly after it at 9. From Truck3 onwards the position is
        // the truck number plus 6, which does not hold for Truck1.
        static const Resource& Truck1() { return Folder().GetContents()[8]; }
        static const Resource& Truck3() { return Folder().GetContents()[9]; }
        static const Resource& Truck4() { return Folder().GetContents()[10]; }
        static const Resource& Truck5() { return Folder().GetContents()[11]; }
    };
    // Positions run from 0 to 25. The struct's name is lower-case, unlike the other nested
    // structs, and callers must write it that way.
    struct materials {
        static const ResourceFolder& Folder();
        static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }
        static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }
        static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }
        static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {
            return Folder().GetContentsRecursive(kind);
        }
        static const Resource& Asphalt() { return Folder().GetContents()[0]; }
        static const Resource& Beacon() { return Folder().GetContents()[1]; }
        // The cars come in pairs after Asphalt and Beacon: car n has its body at 2n and its wheel
        // at 2n + 1. For car 4 that gives 8 and 9, and for car 6 it gives 12 and 13. A third entry
        // per car, or another name ahead of the cars, would break the pattern.
        static const Resource& Car1Body() { return Folder().GetContents()[2]; }
        static const Resource& Car1Wheel() { return Folder().GetContents()[3]; }
        static const Resource& Car2Body() { return Folder().GetContents()[4]; }
        static const Resource& Car2Wheel() { return Folder().GetContents()[5]; }
        static const Resource& Car3Body() { return Folder().GetContents()[6]; }
        static const Resource& Car3Wheel() { return Folder().GetContents()[7]; }
        static const Resource& Car4Body() { return Folder().GetContents()[8]; }
        static const Resource& Car4Wheel() { return Folder().GetContents()[9]; }
        static const Resource& Car5Body() { return Folder().GetContents()[10]; }
        static const Resource& Car5Wheel() { return Folder().GetContents()[11]; }
        static const Resource& Car6Body() { return Folder().GetContents()[12]; }
        static const Resource& Car6Wheel() { return Folder().GetContents()[13]; }
        static const Resource& Chrome() { return Folder().GetContents()[14]; }
        // City wall n is at position 14 + n, following Chrome at 14, so CityWall3 is at 17.
        static const Resource& CityWall1() { return Folder().GetContents()[15]; }
        static const Resource& CityWall2() { return Folder().GetContents()[16]; }
        static const Resource& CityWall3() { return Folder().GetContents()[17]; }
        static const Resource& Glass() { return Folder().GetContents()[18]; }
        static const Resource& Glow() { return Folder().GetContents()[19]; }
        static const Resource& Grass() { return Folder().GetContents()[20]; }
        static const Resource& Indicator() { return Folder().GetContents()[21]; }
        static const Resource& Lamp() { return Folder().GetContents()[22]; }
        static const Resource& Paint() { return Folder().GetContents()[23]; }
        static const Resource& TailLamp() { return Folder().GetContents()[24]; }
        // The highest position used in this struct, so the folder must list at least 26 entries
        // for this call to stay within the vector.
        static const Resource& Window() { return Folder().GetContents()[25]; }
    };
};

}  // namespace catalogue
