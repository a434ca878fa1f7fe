// The main of every test program: runs the tests, then deletes the window layer's
// application object while Qt's globals still exist, so leak checks see no Qt memory.
#include "platform/App.h"

#include <gtest/gtest.h>

namespace {

class LayerTeardown : public ::testing::Environment {
public:
    void TearDown() override { platform::ShutdownApplication(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new LayerTeardown);
    return RUN_ALL_TESTS();
}
