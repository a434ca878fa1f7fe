// Deletes the Qt application object the layer made, once every test has run and while
// Qt's own globals still exist; the font caches it owns are released with it.
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class AppTeardown : public ::testing::Environment {
public:
    void TearDown() override { delete QCoreApplication::instance(); }
};

[[maybe_unused]] ::testing::Environment* const g_teardown =
    ::testing::AddGlobalTestEnvironment(new AppTeardown);

}  // namespace
