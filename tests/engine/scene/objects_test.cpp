/*
 * Drives scene objects through a whole game and checks what a Probe component recorded. The tests
 * build objects from templates, from JSON forms through a Builder, or by hand, then step the game
 * with Frames or Run, because starting, updating, ordinary destruction, timed calls and waiting
 * routines need a frame to move on. The Probe carries the evidence: its list of callbacks, a
 * counter raised by bindings and messages, and references to compare. Builder tests call BuildRoot
 * and Finish before they read the result, and Abandon at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/selectable.h"
#include "support/probe.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::SceneObject;
using engine::Value;
using testing_support::Probe;
using testing_support::TestGame;

namespace {

// Googletest makes a new fixture for each test, so every test starts with its own game and can
// expect exact counts of objects, faults and routines.
class ObjectsTest : public ::testing::Test {
protected:
    // Runs before the test body, so Probe's type has been asked for before a template or form
    // names it by string.
    void SetUp() override { engine::TypeOf<Probe>(); }
    TestGame game{{.fixtures = true}};
    // The object must carry a Probe, since the pointer is dereferenced unchecked.
    Probe& ProbeOf(SceneObject& o) { return *o.GetComponent<Probe>(); }
};

TEST_F(ObjectsTest, CallbacksRunInTheirOrderAndWaitForActivation) {
    SceneObject* gate = game->Instantiate("Props/Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Name(), "Gate");
    SceneObject* arm = gate->FindChild("Arm");
    // OnCreate and OnEnable have run by the time Instantiate returns; Start is still to come with
    // the first frame.
    EXPECT_EQ(ProbeOf(*gate).calls, (std::vector<std::string>{"OnCreate", "OnEnable"}));
    EXPECT_TRUE(ProbeOf(*arm).calls.empty()) << "an inactive object waits for its activation";

    game.Frames(1);
    EXPECT_EQ(ProbeOf(*gate).calls, (std::vector<std::string>{"OnCreate", "OnEnable", "Start", "Update"}));

    arm->SetActive(true);
    // Activation delivers the two callbacks inside SetActive itself, with no frame in between.
    EXPECT_EQ(ProbeOf(*arm).calls, (std::vector<std::string>{"OnCreate", "OnEnable"}));
    game.Frames(1);
    EXPECT_EQ(ProbeOf(*arm).calls.back(), "Update");

    // The Ref has to be taken while the arm is alive; later it tells a destroyed probe from a
    // living one, which the raw pointer could not.
    engine::Ref<Probe> armProbe(&ProbeOf(*arm));
    std::vector<std::string> journal;
    // The journal is one static pointer shared by the probes, so it shows the order across
    // objects, which the separate lists of calls cannot. It must be set before Destroy and cleared
    // before the local vector goes away.
    Probe::journal = &journal;
    game->Destroy(*gate);
    EXPECT_TRUE(armProbe) << "destruction happens at the end of the frame";
    game.Frames(1);
    Probe::journal = nullptr;
    EXPECT_FALSE(armProbe);
    // Disabling goes from parent to child, destroying from child to parent, so a parent still
    // exists while its children are destroyed.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"gate:OnDisable", "arm:OnDisable", "arm:OnDestroy", "gate:OnDestroy"}));
    // Reaching through a dead Ref throws; it does not touch the freed component.
    EXPECT_THROW(armProbe->Count(1), engine::MissingReference);
}

TEST_F(ObjectsTest, ReferencesAndBindingsResolveInsideTheTemplate) {
    SceneObject* gate = game->Instantiate("Props/Gate");
    Probe& p = ProbeOf(*gate);
    SceneObject* arm = gate->FindChild("Arm");
    EXPECT_EQ(p.other.Get(), arm);
    EXPECT_EQ(p.self.Get(), &p);
    EXPECT_EQ(ProbeOf(*arm).other.Get(), gate) << "\"/\" is the root of the template";
    // The binding leads from the gate's event to the arm's probe, so the count of 3 shows that
    // both target and argument were resolved.
    p.onHit.Invoke();
    EXPECT_EQ(ProbeOf(*arm).count, 3);
}

TEST_F(ObjectsTest, ATemplateSavedAndLoadedAgainIsTheSame) {
    SceneObject* depot = game->Instantiate("Props/Depot");
    ASSERT_NE(depot, nullptr);
    SceneObject* north = depot->FindChild("NorthGate");
    // The depot changes the speed and the arm's activity of its nested gate. Both must be in force
    // on the built instance before the saved form is worth checking.
    EXPECT_FLOAT_EQ(ProbeOf(*north).speed, 6);
    EXPECT_TRUE(north->FindChild("Arm")->IsActiveSelf());
    EXPECT_EQ(ProbeOf(*depot->FindChild("Sign")).other.Get(), north->FindChild("Arm"));

    Value saved = engine::Builder::Save(game.Engine(), *depot);
    // The nested instance stays compact: only what differs from its template.
    const Value& northForm = saved["children"][0];
    EXPECT_EQ(northForm["from"].AsString(), "Props/Gate");
    EXPECT_EQ(northForm["components"][0].ToJson(), R"({"type":"Probe","speed":6})");
    EXPECT_EQ(northForm["edit"].ToJson(), R"({"Arm":{"active":true}})");
    // The sign lies outside the nested gate but points into it, so its reference is written as a
    // path from the depot's root.
    EXPECT_EQ(saved["children"][1]["components"][0]["other"].AsString(), "/NorthGate/Arm");

    // A nested instance that points out of itself keeps the path from the file's root.
    ProbeOf(*north).other = engine::Ref<SceneObject>(depot->FindChild("Sign"));
    saved = engine::Builder::Save(game.Engine(), *depot);
    EXPECT_EQ(saved["children"][0]["components"][0]["other"].AsString(), "/Sign");

    engine::Builder builder(game.Engine(), "saved depot", true);
    SceneObject& again = builder.BuildRoot(saved);
    builder.Finish();
    // The rebuilt reference must lead to the new sign. Comparing with a child of again, not of
    // depot, catches a path resolved in the wrong tree.
    EXPECT_EQ(ProbeOf(*again.FindChild("NorthGate")).other.Get(), again.FindChild("Sign"));
    Value savedAgain = engine::Builder::Save(game.Engine(), again);
    // Saving the rebuilt tree must give the same text, so nothing is lost or added on the way
    // through the Builder.
    EXPECT_EQ(saved.ToJson(), savedAgain.ToJson());
    builder.Abandon();
}

TEST_F(ObjectsTest, AnObjectMayListSeveralComponentsOfOneType) {
    // A vehicle's body is a few boxes on one object; each entry is a component of its own.
    Value form = Value::Parse(R"({"name": "Body", "components": [
        {"type": "Probe", "speed": 1}, {"type": "Probe", "speed": 2}, {"type": "Probe", "#": 1, "count": 5}]})");
    engine::Builder builder(game.Engine(), "body", true);
    SceneObject& body = builder.BuildRoot(form);
    builder.Finish();
    auto probes = body.GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u) << "\"#\" names the place of an entry that changes an earlier one";
    EXPECT_FLOAT_EQ(probes[0]->speed, 1);
    EXPECT_FLOAT_EQ(probes[1]->speed, 2);
    EXPECT_EQ(probes[1]->count, 5);
    engine::Builder again(game.Engine(), "saved body", true);
    // The saved form must keep the two probes apart as well; entries merged by type alone would
    // come back as one.
    SceneObject& copy = again.BuildRoot(engine::Builder::Save(game.Engine(), body));
    again.Finish();
    EXPECT_EQ(copy.GetComponents<Probe>().size(), 2u);
    builder.Abandon();
    again.Abandon();
}

TEST_F(ObjectsTest, CloningPointsInnerReferencesAtTheCopies) {
    SceneObject& outside = game->CreateObject("Outside");
    SceneObject* gate = game->Instantiate("Props/Gate");
    // Set before cloning, so that the tree holds one reference leading out of it beside those that
    // stay inside.
    ProbeOf(*gate->FindChild("Arm")).other = engine::Ref<SceneObject>(&outside);
    SceneObject& copy = game->Clone(*gate);
    EXPECT_EQ(copy.TemplatePath(), "Props/Gate");
    EXPECT_EQ(ProbeOf(copy).other.Get(), copy.FindChild("Arm"));
    EXPECT_EQ(ProbeOf(copy).self.Get(), &ProbeOf(copy));
    // A target outside the cloned tree has no copy, so the clone keeps pointing at the original.
    EXPECT_EQ(ProbeOf(*copy.FindChild("Arm")).other.Get(), &outside);
    ProbeOf(copy).onHit.Invoke();
    EXPECT_EQ(ProbeOf(*copy.FindChild("Arm")).count, 3);
    // The original arm stays at 0, which shows that the copied event calls the copied arm and not
    // the one it was cloned from.
    EXPECT_EQ(ProbeOf(*gate->FindChild("Arm")).count, 0);
}

TEST_F(ObjectsTest, BrokenContentGivesOneMessageWithFilePlaceAndCause) {
    engine::LogCapture log;
    EXPECT_EQ(game->Instantiate("Props/Broken"), nullptr);
    // An assertion that ends the test, because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("templates/Props/Broken.json"), std::string::npos) << line;
    EXPECT_NE(line.find("components[0] Probe"), std::string::npos) << line;
    EXPECT_NE(line.find("speed"), std::string::npos) << line;
    EXPECT_NE(line.find("expected a number"), std::string::npos) << line;
    EXPECT_EQ(game->Instantiate("Props/Missing"), nullptr);
    EXPECT_EQ(game->ObjectCount(), 0u) << "nothing half-built is left behind";
}

TEST_F(ObjectsTest, AFaultInOneCallbackIsCountedAndTheFrameGoesOn) {
    SceneObject* a = game->Instantiate("Props/Gate");
    SceneObject& b = game->CreateObject("B");
    Probe& pb = b.AddComponent<Probe>();
    // A delay of 0 still waits for the frame: both calls are queued here and run in Frames below,
    // after the log capture has been set up.
    ProbeOf(*a).Invoke("Fail", 0);
    pb.Invoke("Bump", 0);
    engine::LogCapture log;
    game.Frames(1);
    EXPECT_EQ(game->Faults(), 1);
    // The other object's call is carried out in the same frame although the first one threw.
    EXPECT_EQ(pb.count, 1);
    EXPECT_TRUE(log.Contains("Gate:Probe (Fail): probe failed on purpose"));
}

TEST_F(ObjectsTest, TimedCallsRunOnGameTimeAndGoOnWhileInactive) {
    SceneObject& o = game->CreateObject("Timer");
    Probe& p = o.AddComponent<Probe>();
    // The first call is due at 1 s of game time, the next ones every 0.5 s: at 1.5, 2.0, 2.5 and
    // so on.
    p.InvokeRepeating("Bump", 1, 0.5f);
    game.Run(0.9s);
    EXPECT_EQ(p.count, 0);
    o.SetActive(false);
    // Game time is now 1.1 s, so the call due at 1 s has run although the object is inactive.
    game.Run(0.2s);
    EXPECT_EQ(p.count, 1);
    game->GetClock().timeScale = 0;
    game.Run(2s);
    EXPECT_EQ(p.count, 1) << "game time stands still at scale 0";
    game->GetClock().timeScale = 1;
    // Game time goes from 1.1 to 2.12 s and passes the calls at 1.5 and 2.0, which makes three.
    // The odd 0.02 keeps the end clear of a due time.
    game.Run(1.02s);
    EXPECT_EQ(p.count, 3);
    p.CancelInvoke("Bump");
    game.Run(1s);
    EXPECT_EQ(p.count, 3);
}

// A coroutine keeps its reference parameters as references, so probe and log must outlive it.
engine::Routine CountDown(Probe& p, std::vector<std::string>& log) {
    log.push_back("begin");
    co_await engine::Seconds(1);
    log.push_back("after one second");
    co_await engine::NextFrame();
    log.push_back("next frame");
}

engine::Routine Outer(Probe& p, std::vector<std::string>& log) {
    // Awaiting another routine holds this one until the inner one has ended; both write to the
    // same log.
    co_await CountDown(p, log);
    log.push_back("outer done");
    co_await engine::Until([&p] { return p.count > 0; });
    log.push_back("count seen");
    // Real seconds, far more than the test runs, so the routine is still waiting when its object
    // is deactivated.
    co_await engine::RealSeconds(100);
    log.push_back("never");
}

TEST_F(ObjectsTest, RoutinesReadTopToBottomAndEndWithTheirObject) {
    SceneObject& o = game->CreateObject("R");
    Probe& p = o.AddComponent<Probe>();
    std::vector<std::string> log;
    p.StartRoutine(Outer(p, log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "a routine runs to its first wait at once";
    game.Run(0.5s);
    game->GetClock().timeScale = 0.5f;
    // Half a second at scale 0.5 adds 0.25 s, so game time stands at 0.75 s and the wait of one
    // second is not over.
    game.Run(0.5s);
    EXPECT_EQ(log.size(), 1u) << "seconds of game time stretch under the time scale";
    // The wait ends 0.5 s into this run, at 0.75 + 0.25 = 1 s of game time. The last 0.05 s leaves
    // room for the extra frame that NextFrame asks for.
    game.Run(0.55s);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after one second", "next frame", "outer done"}));
    p.count = 1;
    game.Frames(1);
    EXPECT_EQ(log.back(), "count seen");
    EXPECT_EQ(game->RoutineCount(), 1u);
    // Unlike timed calls, which go on while inactive, a routine ends with the deactivation, before
    // another frame runs.
    o.SetActive(false);
    EXPECT_EQ(game->RoutineCount(), 0u) << "deactivation ends the routine";
}

engine::Routine StopsItselfAfterAFrame(Probe& p, std::vector<std::string>& log) {
    log.push_back("begin");
    co_await engine::NextFrame();
    // Stopping does not cut off the running code: the next push still happens, and the routine
    // ends at the following co_await.
    p.StopAllRoutines();
    log.push_back("stopping");
    co_await engine::NextFrame();
    log.push_back("after the stop");
}

engine::Routine StopsItselfAtOnce(Probe& p, std::vector<std::string>& log) {
    // Called during the first stretch, while StartRoutine is still running this routine, so the
    // stop must also reach one that has not yet come to a wait.
    p.StopAllRoutines();
    co_await engine::NextFrame();
    log.push_back("after the stop");
}

TEST_F(ObjectsTest, ARoutineStoppedFromInsideEndsAtItsNextWait) {
    SceneObject& o = game->CreateObject("R");
    Probe& p = o.AddComponent<Probe>();
    std::vector<std::string> log;
    // Both routines belong to one probe and this one stops them all, so it goes first; started
    // second, it would take the other down before "stopping" is logged.
    p.StartRoutine(StopsItselfAtOnce(p, log));
    p.StartRoutine(StopsItselfAfterAFrame(p, log));
    game.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "stopping"}));
    EXPECT_EQ(game->RoutineCount(), 0u);
}

/// Destroys its victim at once in its first update.
class Remover : public engine::Component {
public:
    engine::Ref<engine::Component> victim;
    void Update() override {
        // The Ref turns false once its target is destroyed, so later updates do nothing.
        if (victim) GetEngine().DestroyImmediate(*victim);
    }
};

// The components are created in the order probe, remover, probe. Destroying the first while the
// updates are being walked would, in a list that simply closes the gap, move the last one past the
// walker.
TEST_F(ObjectsTest, DestroyingAtOnceDuringUpdatesSkipsNoOtherComponent) {
    engine::TypeOf<Remover>();
    Probe& first = game->CreateObject("First").AddComponent<Probe>();
    SceneObject& o = game->CreateObject("Second");
    o.AddComponent<Remover>().victim = engine::Ref<engine::Component>(&first);
    Probe& last = o.AddComponent<Probe>();
    game.Frames(1);
    EXPECT_EQ(game->FindObjectOfType<Probe>(), &last);
    EXPECT_EQ(last.calls.back(), "Update") << "the component after the remover still updates this frame";
}

/// A transform of a richer kind, as widgets use.
class WideTransform : public engine::Transform {
public:
    // Naming the base is what makes this type known as a kind of Transform.
    static void Describe(engine::Type<WideTransform>& type) { type.Base<engine::Transform>(); }
};

TEST_F(ObjectsTest, AKindOfTransformTakesThePlaceOfThePlainOne) {
    SceneObject& o = game->CreateObject("Panel");
    o.GetTransform().SetLocalPosition({1, 2, 3});
    auto& wide = o.AddComponent<WideTransform>();
    EXPECT_EQ(&o.GetTransform(), &wide);
    // The new transform takes over the position set on the old one.
    EXPECT_EQ(wide.LocalPosition(), engine::Vec3(1, 2, 3));
    game.Frames(2);  // The replaced transform must be gone from the frame, not walked after it is freed.
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(ObjectsTest, AnInstancePlacedWhereItIsMadeWakesThere) {
    SceneObject* gate = game->Instantiate("Props/Gate", engine::Vec3(10, 0, 5), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(gate, nullptr);
    // The probe's recorded position matches the argument, so the place is set before the callback
    // that records it, not after.
    EXPECT_EQ(ProbeOf(*gate).createdAt, engine::Vec3(10, 0, 5));
}

TEST_F(ObjectsTest, SearchesSeeActiveObjectsOnlyInTreeOrder) {
    game->Instantiate("Props/Gate");
    SceneObject* second = game->Instantiate("Props/Gate");
    // Renaming the second gate lets the tag search show which one it found: the first in the tree,
    // still called Gate.
    second->SetName("Second");
    EXPECT_EQ(game->Find("Arm"), nullptr) << "the arms are inactive";
    EXPECT_EQ(game->FindWithTag("Finish")->Name(), "Gate");
    EXPECT_EQ(game->FindAllWithTag("Finish").size(), 2u);
    EXPECT_EQ(game->FindObjectsOfType<Probe>().size(), 2u);
    // Two gates with one inactive arm each hold four probes; without the flag only the two active
    // ones are found.
    EXPECT_EQ(game->FindObjectsOfType<Probe>(true).size(), 4u);
    second->FindChild("Arm")->SetActive(true);
    EXPECT_EQ(game->Find("Second/Arm"), second->FindChild("Arm"));
}

TEST_F(ObjectsTest, MessagesReachEveryComponentWithTheMethod) {
    SceneObject& o = game->CreateObject("M");
    Probe& a = o.AddComponent<Probe>();
    Probe& b = o.AddComponent<Probe>();
    Value args[] = {Value(2)};
    // The result is the number of components that took the message, not a value they returned. Two
    // probes each count 2, which gives 4.
    EXPECT_EQ(o.SendMessage("Count", args), 2);
    EXPECT_EQ(a.count + b.count, 4);
    engine::LogCapture log;
    EXPECT_EQ(o.SendMessage("NoSuchMethod"), 0);
    EXPECT_TRUE(log.Contains("has no receiver"));
}

TEST_F(ObjectsTest, ALiveBindingCallsTheServiceOfItsTypeFoundWhenItFires) {
    // A button in one scene calls a service that came from another and outlives it.
    Value form = Value::Parse(R"({"name": "Press", "components": [{"type": "RectTransform"},
        {"type": "Button", "onClick": [{"live": "Probe", "method": "Count", "args": [2]}]}]})");
    engine::Builder builder(game.Engine(), "press", true);
    SceneObject& press = builder.BuildRoot(form);
    builder.Finish();
    // The reference stays inside the button, so press has to live until the last click.
    auto& click = press.GetComponent<engine::Button>()->onClick;
    {
        engine::LogCapture log;
        click.Invoke();
        EXPECT_TRUE(log.Contains("no live Probe to call Count")) << "nothing to call is said, not thrown";
    }
    SceneObject& first = game->CreateObject("Service");
    game->DontDestroyOnLoad(first);
    first.AddComponent<Probe>();
    click.Invoke();
    EXPECT_EQ(ProbeOf(first).count, 2);
    game->Destroy(first);
    // The first service is gone only after this frame. Without it two probes would be live at the
    // next click.
    game.Frames(1);
    SceneObject& second = game->CreateObject("Service");
    second.AddComponent<Probe>();
    click.Invoke();
    EXPECT_EQ(ProbeOf(second).count, 2) << "the service that is live now answers";

    Value saved = engine::Builder::Save(game.Engine(), press);
    // The button is component 1, behind the RectTransform. The binding is saved by type name, with
    // no trace of the service it last called.
    EXPECT_EQ(saved["components"][1]["onClick"].ToJson(), R"([{"live":"Probe","method":"Count","args":[2]}])");
    builder.Abandon();

    // An unknown type, an unknown method, and a binding that names both a live type and a target.
    for (const char* binding : {R"({"live": "NoSuchType", "method": "Count"})", R"({"live": "Probe", "method": "Fly"})",
                                R"({"live": "Probe", "target": "/", "method": "Count"})"}) {
        SCOPED_TRACE(binding);
        engine::Builder broken(game.Engine(), "broken press", true);
        Value bad = Value::Parse(std::string(R"({"name": "Press", "components": [{"type": "RectTransform"},
            {"type": "Button", "onClick": [)") +
                                 binding + "]}]}");
        // The mistake comes up while the content is built, not at the first click.
        EXPECT_THROW(broken.BuildRoot(bad), engine::ContentError);
        broken.Abandon();
    }
}

}  // namespace
