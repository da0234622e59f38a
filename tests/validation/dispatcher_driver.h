// Drives an effect through its record with commands decoded from arbitrary bytes: random
// opcodes, indices, values and options; valid host buffers (or null) wherever the
// interface passes a pointer; processing with valid buffers of any length. Shared by the
// libFuzzer target and the corpus replay in the normal test run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst/aeffect.h"

namespace validation {

using CreateEffect = AEffect* (*)(audioMasterCallback);

struct DriverCounts {
    long dispatches = 0, parameterCalls = 0, processCalls = 0, instances = 0;
};

// Runs one input against a fresh instance (and fresh ones after each effClose). A broken
// promise to the host (a text longer than the interface allows, a buffer touched for an
// empty block, a value for an unknown index) aborts with a message.
void runDriver(CreateEffect create, const std::uint8_t* data, std::size_t size, DriverCounts* counts = nullptr);

}  // namespace validation
