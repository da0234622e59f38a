// The X11 tests' main: one private Xvfb server per test process.
#include <gtest/gtest.h>

#include "x11_fixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
    return RUN_ALL_TESTS();
}
