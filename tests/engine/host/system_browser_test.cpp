/*
 * Checks which addresses the browser helper agrees to open. Accepted ones are logged and added to
 * a process-wide list in order, and refused ones leave a single warning and are not listed. The
 * table covers schemes, hosts, ports, control characters and length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/SystemBrowser.h"

using engine::LogCapture;
using engine::SystemBrowser;

TEST(SystemBrowser, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        // A std::string because one case holds a NUL: 19 characters of address, the NUL and an 'x'
        // make 21. Cut at the NUL it would look like a good address.
        std::string url;
        bool accepted;
    };
    // A port must be a number in range, so "port", an empty one and 123456 (above 65535) are
    // refused. A backslash is refused because URL parsers disagree on whether it ends the host.
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/terms?lang=en#top", true},
        {"HTTPS://Example.com/Privacy", true},
        {"http://127.0.0.1:8080/page", true},
        {"http://[::1]:80/", true},
        {"https://user@example.com/", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.com/%0aalert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"mailto:someone@example.com", false},
        {"data:text/html,<b>x</b>", false},
        {"example.com", false},
        {"http://", false},
        {"https:///path", false},
        {"https://@/", false},
        {"http:/example.com", false},
        {"http//example.com", false},
        {" http://example.com", false},
        {"http://exa mple.com", false},
        {"http://example.com/\nSet-Cookie: x", false},
        {std::string("http://example.com/\0x", 21), false},
        {"http://example.com\\@evil.test/", false},
        {"http://example.com:port/", false},
        {"http://example.com:/", false},
        {"http://example.com:123456/", false},
        {"http://[::1/", false},
        {"http://[::1]x/", false},
        {"http://\xc3\xa9xample.com/", false},
        {"http://example.com/" + std::string(3000, 'a'), false},
    };
    LogCapture log;
    std::vector<std::string> expectedOpened;
    for (const auto& c : cases) {
        // Shortened so that the address of over 3000 characters does not flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 60));
        log.Clear();
        EXPECT_EQ(SystemBrowser::Open(c.url), c.accepted);
        if (c.accepted) {
            expectedOpened.push_back(c.url);
            EXPECT_TRUE(log.Contains("browser: open " + c.url));
        } else {
            // An ASSERT, because the check of the first entry below needs one to exist.
            ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
            EXPECT_TRUE(log.Contains("browser: refused"));
            EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos) << "one log line";
        }
    }
    EXPECT_EQ(SystemBrowser::Opened(), expectedOpened);
    // The list is static and would otherwise carry over into later tests.
    SystemBrowser::ClearOpened();
    EXPECT_TRUE(SystemBrowser::Opened().empty());
}
