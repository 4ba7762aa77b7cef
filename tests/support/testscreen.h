#pragma once

namespace vl::test {

// The offscreen screen is 800 by 800 pixels unless a test program asks for another before main runs, with a
// namespace-scope TestScreenRequest. Windows wider than that screen are cut by the main window, where no click
// reaches, as on a real screen of that size.
class TestScreenRequest
{
public:
    TestScreenRequest(int width, int height);
};

} // namespace vl::test
