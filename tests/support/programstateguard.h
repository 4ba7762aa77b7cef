#pragma once

#include <gtest/gtest.h>

#include <memory>

namespace vl::test {

// Puts the program-wide state back after every test: the settings and paths of the globals, the catalogue
// connection, the default locale, and the seams that have a default (modal runner, window factory, window
// registry, main window). A test that fails before its own clean-up cannot leak into the next one.
class ProgramStateGuard : public ::testing::EmptyTestEventListener
{
public:
    ProgramStateGuard();
    ~ProgramStateGuard() override;

    void OnTestStart(const ::testing::TestInfo &) override;
    void OnTestEnd(const ::testing::TestInfo &) override;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

} // namespace vl::test
