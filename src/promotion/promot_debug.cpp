/*
 * Builds the promotion log's lines and hands them to the engine's log. A message passes through
 * WithContext, which shortens it and names the entity, then through AppendTime. The run's switch
 * silences Log alone; PrintMessage and LogError write regardless.
 */
#include "promotion/promot_debug.h"

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"

namespace PromotSystem {

namespace {

engine::RunLocal<bool> debugSwitch;

/// Replies from outside can be long; a log line keeps their start.
constexpr size_t kMaxLine = 2000;

// The cut comes before the entity's name is added, so a long reply can't push the name off the
// line.
std::string WithContext(std::string_view message, const engine::Entity* context) {
    std::string line(message.substr(0, kMaxLine));
    if (message.size() > kMaxLine) line += "...";
    if (context) line += " [" + context->DebugName() + "]";
    return line;
}

}  // namespace

bool PromotDebug::showDebugLog() { return *debugSwitch; }

void PromotDebug::SetDebug(bool flag) { *debugSwitch = flag; }

std::string PromotDebug::AppendTime(std::string_view message) {
    float seconds = 0;
    // With no engine running the seconds stay 0, so logging works before the start and after the
    // end.
    if (auto* e = engine::Engine::CurrentOrNull()) seconds = static_cast<float>(e->GetClock().RealTimeSinceStartup());
    return std::string(message) + " -> Time:" + engine::ShortestText(seconds);
}

void PromotDebug::Log(std::string_view message, const engine::Entity* context) {
    if (showDebugLog()) engine::LogInfo(AppendTime(WithContext(message, context)));
}

void PromotDebug::PrintMessage(std::string_view message, const engine::Entity* context) {
    engine::LogInfo(AppendTime(WithContext(message, context)));
}

void PromotDebug::LogError(std::string_view message, const engine::Entity* context) {
    engine::LogError(AppendTime(WithContext(message, context)));
}

}  // namespace PromotSystem
