/*
 * Runs the playtest program as a child process on a script saved in a temporary folder, and parses
 * the lines it prints into values.
 */
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "support/test_game.h"

namespace testing_support {

/// The harness on the real content, one answer a command.
inline std::vector<engine::Value> PlayReal(const std::string& args, const std::string& script) {
    TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << script;
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-playtest' " +
                      args + " '" + file.string() + "' 2>/dev/null";
    // Stays empty when the child cannot be started, so callers should check the size before they
    // index.
    std::vector<engine::Value> answers;
    FILE* p = popen(cmd.c_str(), "r");
    char line[1 << 14];
    while (p && fgets(line, sizeof line, p)) answers.push_back(engine::Value::Parse(line));
    if (p) pclose(p);
    return answers;
}

}  // namespace testing_support
