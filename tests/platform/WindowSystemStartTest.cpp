/*
 * Checks, for each of four environment variables, that a WindowSystemStart object gives an unset
 * variable a non-empty value for as long as the object lives and unsets it afterwards, and that a
 * value already present stays the same during and after the start. Each test first saves the
 * process's own value in a SavedVariable, then prepares the environment, then creates the start in
 * an inner scope, so that its destructor has run before the last check and before the saved value
 * returns.
 */
#include "platform/backends/sdl/WindowSystemStart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// An unset variable gives nullopt and one set to nothing gives an empty string; the text is
// copied, so a later setenv cannot change it.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Puts the test process's own value back whatever the test did.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name), saved_(Env(name)) {}
    ~SavedVariable() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the parameters here are string
    // literals.
    const char* name_;
    std::optional<std::string> saved_;
};

class WindowSystemStartTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowSystemStartTest, AnUnsetVariableIsNarrowedDuringTheStartAndUnsetAgainAfterIt) {
    const SavedVariable saved(GetParam());
    unsetenv(GetParam());
    {
        const engine::WindowSystemStart start;
        // Fatal on failure, because the next line dereferences the optional.
        ASSERT_TRUE(Env(GetParam()).has_value());
        EXPECT_FALSE(Env(GetParam())->empty());
    }
    EXPECT_FALSE(Env(GetParam()).has_value());
}

TEST_P(WindowSystemStartTest, ThePlayersOwnValueIsLeftAlone) {
    const SavedVariable saved(GetParam());
    setenv(GetParam(), "players-own", 1);
    {
        const engine::WindowSystemStart start;
        EXPECT_EQ(Env(GetParam()), "players-own");
    }
    EXPECT_EQ(Env(GetParam()), "players-own");
}

INSTANTIATE_TEST_SUITE_P(Variables, WindowSystemStartTest,
                         ::testing::Values("XCOMPOSEFILE", "XMODIFIERS", "LC_ALL", "DBUS_SESSION_BUS_ADDRESS"));

}  // namespace
