// Linked into every test program: a test fails when an engine it made ends
// having caught a failure of game code (a hook, a delayed call, a sequence, a
// wait condition, a service, a scene builder) that the test did not declare
// with `Engine::ExpectFailure`. Without this such a throw is a line on stderr
// and the test passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

void FailTheTest(const std::vector<std::string>& unexpected) {
    for (const auto& failure : unexpected)
        ADD_FAILURE() << "the engine caught an unexpected failure: " << failure;
}

[[maybe_unused]] const engine::Engine::FailureReport g_previous =
    engine::Engine::SetFailureReport(FailTheTest);

}  // namespace
