/*
 * Checks that a bus takes its upgrades and paint from the shared car data. Tests change the "car1"
 * record, then create the bus or post the garage's notification, and read back the drive's figures
 * or the body material's colour. The record must be filled in before the bus is created, as no
 * notification follows in the upgrade test.
 */
#include <gtest/gtest.h>

#include "engine/render/model.h"
#include "gameplay/data/main.h"
#include "gameplay/vehicle/party_bus.h"
#include "services/message_bus/notification_center.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

class PartyBusTest : public ::testing::Test {
protected:
    std::shared_ptr<GameDataEditor::GDECarData> Car() {
        return GDEDataExtensions::TryGetCustom<GameDataEditor::GDECarData>("car1");
    }
    // Reads the material in the model library, not one object's copy.
    engine::Color Paint() { return engine::ModelLibrary::Find()->EditMaterial("Car1Body").color; }
    engine::Color PaintOf(const char* item) {
        return GDEDataExtensions::TryGetCustom<GameDataEditor::GDEItemData>(item)->paintcolor();
    }
    TestGame game;
};

// Each level adds one step to the base: 80 + 3 × 5 = 95 and 30 + 3 × 2 = 36.
TEST_F(PartyBusTest, TheUpgradeLevelSetsTopSpeedAndSteering) {
    auto car = Car();
    car->set_speed(80);
    car->set_speedAdd(5);
    car->set_handl(30);
    car->set_handlAdd(2);
    car->set_nowLevel(3);
    auto& truck = game->InstantiateOrThrow("Bus/car1");
    auto* drive = truck.GetComponent<vehicle::VehicleDrive>();
    EXPECT_FLOAT_EQ(drive->maxspeed, 95);
    EXPECT_FLOAT_EQ(drive->steerAngle, 36);
}

TEST_F(PartyBusTest, AGaragePaintChangeRecoloursAtOnceAndAMissingChoiceKeepsTheLook) {
    game->InstantiateOrThrow("Bus/car1");
    EXPECT_EQ(Paint(), PaintOf("car1_Paint1"));
    Car()->set_nowpaint(GDEDataExtensions::TryGetCustom<GameDataEditor::GDEItemData>("car1_Paint3"));
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "FreashPartyBusSurface");
    EXPECT_EQ(Paint(), PaintOf("car1_Paint3"));
    // With no choice stored, the refresh must keep paint 3 and raise no fault.
    Car()->set_nowpaint(nullptr);
    Car()->set_nowwheel(nullptr);
    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "FreashPartyBusSurface");
    EXPECT_EQ(Paint(), PaintOf("car1_Paint3"));
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(PartyBusTest, AShowroomModelWithoutADriveGetsItsPaintOnly) {
    Car()->set_nowpaint(GDEDataExtensions::TryGetCustom<GameDataEditor::GDEItemData>("car1_Paint2"));
    auto& model = game->CreateObject("Showcar1");
    // Asleep until body is set, because waking applies the paint.
    model.SetActive(false);
    model.AddComponent<PartyBus>().body = "Car1Body";
    model.SetActive(true);
    EXPECT_EQ(Paint(), PaintOf("car1_Paint2"));
    EXPECT_EQ(game->Faults(), 0);
}

}  // namespace
