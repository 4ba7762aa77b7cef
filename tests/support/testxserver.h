#pragma once

#include <QProcess>
#include <QString>

namespace vl::test {

// A test program that declares a namespace-scope TestXServerRequest runs on an X server of its own (Xvfb,
// started by the test main and ended with it) instead of the offscreen platform: for what the offscreen
// platform does not have, the X clipboard and selection among them. Nothing owns either at the start.
class TestXServerRequest
{
public:
    TestXServerRequest();
};

// Another program on the test's X server that owns the clipboard and the selection, both holding the text, as
// the program a person copied from does. It is this test program started again; it holds them until it ends.
class ForeignClipboardOwner
{
public:
    explicit ForeignClipboardOwner(const QString &text);
    ~ForeignClipboardOwner();
    ForeignClipboardOwner(const ForeignClipboardOwner &) = delete;
    ForeignClipboardOwner &operator=(const ForeignClipboardOwner &) = delete;

    // True once the other program owns both.
    bool holds() const { return m_holds; }

    // Run by the test main in the started copy: owns both until it is ended.
    static int run(int argc, char **argv);
    static bool isAsked(int argc, char **argv);

private:
    QProcess m_process;
    bool m_holds = false;
};

} // namespace vl::test
