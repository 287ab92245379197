// kerbside-author: changes a scene or template file the way the level designer's buttons do.
// It loads the file without starting it, sets fields, calls operations by name, and writes the
// file back in the same compact form, through a temporary file, only when every step worked.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/builder.h"
#include "engine/scene/event.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type.h"
#include "tools/layout_helpers.h"

namespace fs = std::filesystem;
using engine::Value;

namespace {

const char* const kHelp = R"(Steps, each one argument, run in order:
  set TARGET.field JSON     sets a field ("set EasyTrafficSystem.maxNpc 6")
  call TARGET.Method [JSON...]   calls an operation by name
  show TARGET               prints the component's fields ("show ColorShow")
TARGET is a component type (its first instance in the file, inactive ones too) or
PATH:Type, a path from the file's root ("Roads/Main:RoadSpline"). A bare word as JSON is a
string. Fields a component works out itself are shown but cannot be set. The file is
written only when every step worked.

Example: lay a new road, record the mission steps, and lay the traffic's spawn points:
  kerbside-author --seed 7 content/templates/Level/Level4.json \
      "set RoadMapCreator.easyCount 2" "call RoadMapCreator.CrearWorld" \
      "call MissionHandle.SaveNodes" "call EasyTrafficSystem.CreatPoints")";

/// The loaded file: one root (a template) or several (a scene) with its settings.
struct Document {
    std::vector<engine::SceneObject*> roots;
    // Load sets this when the file's top value has an "objects" member; Target reads paths
    // differently by it and Save picks the output form from it.
    bool scene = false;
    Value settings;
    Value rest;  ///< A scene's other members, kept as they are.
};

// Text that parses keeps its JSON type, so 6 becomes a number and true a boolean. Text like car1
// does not parse and falls back to a string.
Value ParseArg(const std::string& text) {
    try {
        return Value::Parse(text);
    } catch (const engine::ValueError&) {
        return Value(text);
    }
}

// Handed to a field's setter in a "set" step. The tree is already built by then, so a reference is
// looked up in the running engine at once.
struct TreeLoad : engine::LoadContext {
    std::vector<engine::SceneObject*>* roots = nullptr;
    void ResolveRef(const Value& v, const engine::TypeInfo* want,
                    std::function<void(engine::Entity*)> assign) override {
        assign(engine::Engine::Current().ResolveReference(v, want));
    }
    // Throwing here leaves the setter, and Run then stops before it writes the file.
    [[noreturn]] void Fail(std::string_view cause) override { throw engine::ContentError(std::string(cause)); }
};

// Searches depth first: an object's own components, then each child's whole subtree in turn. A
// match deep under the first child therefore wins over one directly on the second. IsA lets
// derived types match too.
engine::Component* FirstOfType(engine::SceneObject& o, const engine::TypeInfo& type) {
    for (const auto& c : o.Components())
        if (c->GetType().IsA(type)) return c.get();
    for (auto* child : o.Children())
        if (auto* found = FirstOfType(*child, type)) return found;
    return nullptr;
}

/// The component a step names, and the member after the last dot.
engine::Component& Target(const Document& doc, const std::string& spec, std::string& member) {
    // The last dot ends the target, so dots inside a path's object names do no harm.
    // "Roads/Main:RoadSpline.width" gives member "width", then path "Roads/Main" and type
    // "RoadSpline". A dot at either end would leave one half empty and is refused.
    auto dot = spec.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size())
        throw engine::ContentError("expected TARGET.name, found \"" + spec + "\"");
    member = spec.substr(dot + 1);
    std::string target = spec.substr(0, dot);
    std::string path, typeName = target;
    if (auto colon = target.rfind(':'); colon != std::string::npos) {
        path = target.substr(0, colon);
        typeName = target.substr(colon + 1);
    }
    // The type is checked before the search, so a misspelt type gets a different message from a
    // known type that the file does not contain.
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(typeName);
    if (!type || !type->IsComponent()) throw engine::ContentError("no component type \"" + typeName + "\"");
    for (auto* root : doc.roots) {
        engine::SceneObject* at = root;
        // With the path "Roads/Main", a scene first matches the root "Roads" and then looks for
        // "Main" below it. The path "Roads" alone leaves nothing to look for and means the root
        // itself. In a template the whole path is searched from the single root, whose own name is
        // not written.
        if (!path.empty()) {
            std::string local = path;
            if (doc.scene) {
                // A scene's paths begin with the root's name.
                auto slash = local.find('/');
                if (local.substr(0, slash) != root->Name()) continue;
                local = slash == std::string::npos ? "" : local.substr(slash + 1);
            }
            if (!local.empty()) {
                auto* t = root->GetTransform().Find(local);
                // Not an error yet: a later root of the same name may hold the path.
                if (!t) continue;
                at = &t->Object();
            }
            // A path names one exact object, so its children are not searched as they are without
            // a path.
            for (const auto& c : at->Components())
                if (c->GetType().IsA(*type)) return *c;
            continue;
        }
        if (auto* c = FirstOfType(*at, *type)) return *c;
    }
    throw engine::ContentError("no " + typeName + (path.empty() ? "" : " at \"" + path + "\"") + " in the file");
}

void RunStep(engine::Engine& engine, const Document& doc, const std::string& line) {
    // The shell delivers a step as one argument, so it is split again here. JSON that contains
    // blanks needs its own quotes inside the step.
    auto words = engine::SplitShellWords(line);
    if (words.empty()) throw engine::ContentError("an empty step");
    std::string member;
    if (words[0] == "set") {
        if (words.size() != 3) throw engine::ContentError("usage: set TARGET.field JSON");
        auto& c = Target(doc, words[1], member);
        const engine::FieldInfo* f = c.GetType().FindField(member);
        if (!f) throw engine::ContentError(c.GetType().Name() + " has no field \"" + member + "\"");
        if (f->Attribute<ReadOnlyAttribute>())
            throw engine::ContentError(c.GetType().Name() + "." + member +
                                       " is worked out by the component and cannot be set");
        TreeLoad load;
        f->set(&c, ParseArg(words[2]), load);
    } else if (words[0] == "call") {
        if (words.size() < 2) throw engine::ContentError("usage: call TARGET.Method [JSON...]");
        auto& c = Target(doc, words[1], member);
        // The first two words are "call" and the target, so four words mean two arguments. The
        // size check above keeps this unsigned subtraction from wrapping round. The method must
        // fit both the name and the argument count.
        if (!c.GetType().FindMethod(member, words.size() - 2))
            throw engine::ContentError(c.GetType().Name() + " has no operation \"" + member + "\"");
        std::vector<Value> args;
        for (size_t i = 2; i < words.size(); ++i) args.push_back(ParseArg(words[i]));
        // The call's own result is not looked at. A fault counter that has moved shows that the
        // operation failed, and the step is then turned into an error so that the file stays as it
        // was.
        int faults = engine.Faults();
        engine::CallByName(c, member, args);
        if (engine.Faults() != faults) throw engine::ContentError(words[1] + " failed");
        // Objects an operation destroys are gone before the next step, as after a frame.
        engine.ProcessDestruction();
    } else if (words[0] == "show") {
        if (words.size() != 2) throw engine::ContentError("usage: show TARGET");
        // Target expects a member after the last dot, so a filler one is added: "ColorShow" is
        // looked up as "ColorShow.show" and the member is ignored.
        auto& c = Target(doc, words[1] + ".show", member);
        // For printing, a reference is shown as the name of the object it points to. A component
        // stands for the object it sits on, and a null reference gives an empty value.
        struct Names : engine::SaveContext {
            Value RefToValue(const engine::Entity* target, const engine::TypeInfo*) override {
                const auto* object = dynamic_cast<const engine::SceneObject*>(target);
                if (const auto* component = dynamic_cast<const engine::Component*>(target))
                    object = &component->Object();
                return object ? Value(object->Name()) : Value();
            }
        } names;
        std::string out = c.GetType().Name() + " on \"" + c.Object().Name() + "\"\n";
        for (const auto* f : c.GetType().Fields())
            out += "  " + f->name + (f->Attribute<ReadOnlyAttribute>() ? " (worked out)" : "") + ": " +
                   f->get(&c, names).ToJson() + "\n";
        std::fputs(out.c_str(), stdout);
    } else {
        throw engine::ContentError("no step \"" + words[0] + "\" (set, call or show)");
    }
}

Document Load(engine::Engine& engine, const fs::path& file, const Value& text) {
    Document doc;
    std::string name = file.string();
    if (text.IsObject() && text.Has("objects")) {
        doc.scene = true;
        doc.settings = text["settings"];
        doc.rest = text;
        engine::Builder builder(engine, name);
        // Finish runs once, after all roots are built. If a root fails, the builder is told to
        // abandon its work before the error travels on to Run.
        try {
            for (const auto& v : text["objects"].AsArray()) doc.roots.push_back(&builder.BuildRoot(v));
            builder.Finish();
        } catch (...) {
            builder.Abandon();
            throw;
        }
        return doc;
    }
    engine::Builder builder(engine, name, true);
    try {
        doc.roots.push_back(&builder.BuildRoot(text));
        builder.Finish();
    } catch (...) {
        builder.Abandon();
        throw;
    }
    return doc;
}

Value Save(engine::Engine& engine, const Document& doc) {
    if (!doc.scene) return engine::Builder::Save(engine, *doc.roots.front());
    std::vector<const engine::SceneObject*> roots(doc.roots.begin(), doc.roots.end());
    // Starts from the scene as it was read and replaces just "objects", so members this tool does
    // not handle survive the round trip.
    Value out = doc.rest;
    out.Set("objects", engine::Builder::SaveRoots(engine, roots));
    return out;
}

void WriteThroughTemporary(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may fail to reach the disk as late as this, so the stream is flushed
        // before its state is tested. The block then closes the file before it is renamed.
        out.flush();
        if (!out) throw engine::ContentError("cannot write " + temp.string());
    }
    fs::rename(temp, file);
}

int Run(int argc, char** argv) {
    std::string file;
    std::vector<std::string> steps;
    unsigned long long seed = 1;
    bool verbose = false;
    CLI::App app{"kerbside-author: sets fields and runs the authoring operations of a scene or template."};
    app.footer(kHelp);
    app.add_option("FILE", file, "A scene or template file (content/scenes, content/templates)")->required();
    app.add_option("STEP", steps, "Steps, in order");
    app.add_option("--seed", seed, "Seed of the random choices (default 1)");
    app.add_flag("--verbose", verbose, "Write the log to the terminal");
    // The macro returns from Run itself, with its own exit code, for --help or bad options.
    CLI11_PARSE(app, argc, argv);

    engine::ConfigureLog({"", verbose, false});
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw engine::ContentError("cannot read " + file);
        std::stringstream buffer;
        buffer << in.rdbuf();
        Value text = Value::Parse(buffer.str());

        // Types must be registered before Load builds components and before Target looks them up
        // by name.
        kerbside::RegisterAllTypes();
        engine::EngineConfig config = kerbside::ContentConfig();
        // The engine takes its seed from the configuration, so this has to come before the engine
        // is created.
        config.seed = seed;
        engine::Engine engine(config);
        kerbside::Options options;
        options.sound = engine::SoundOutput::None;
        kerbside::AddServices(engine, options);

        Document doc = Load(engine, file, text);
        for (const auto& step : steps) {
            try {
                RunStep(engine, doc, step);
            } catch (const std::exception& e) {
                // Puts the failing step in front of its cause, since one command line may hold
                // many steps.
                throw engine::ContentError("\"" + step + "\": " + e.what());
            }
        }
        // Reached after the last step has worked. With no steps, or just "show" steps, the file is
        // still saved again in the tool's own form.
        WriteThroughTemporary(file, Save(engine, doc).ToPrettyJson() + "\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kerbside-author: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

// The wrapper catches standard exceptions raised outside Run's own try block and turns them into a
// message and exit code 1.
int main(int argc, char** argv) { return kerbside::RunReportingErrors("kerbside-author", Run, argc, argv); }
