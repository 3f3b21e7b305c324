// Every test program refuses to run when two classes registered under one name, as the game does at start-up.
#include <gtest/gtest.h>

#include "platform/engine/core/ClassRegistry.h"

namespace {
class RegistrationCheck : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        if (!engine::ClassRegistry::program().check(error)) ADD_FAILURE() << error;
    }
};

[[maybe_unused]] ::testing::Environment* const registrationCheck =
    ::testing::AddGlobalTestEnvironment(new RegistrationCheck);
}  // namespace
