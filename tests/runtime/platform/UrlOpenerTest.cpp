/*
 * Checks that opening a URL is traced whether or not a handler is installed, and that without one
 * the call returns false.
 */
#include "platform/UrlOpener.h"

#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

TEST(UrlOpener, EveryUrlIsTracedAndOnlyAnInstalledHandlerOpensIt) {
    rt::UrlOpener& opener = rt::UrlOpener::instance();
    TraceRecorder urls("url");
    opener.setHandler(nullptr);
    EXPECT_FALSE(opener.openURL("market://details?id=com.tavik.one")) << "the desktop opens nothing";

    std::vector<std::string> opened;
    opener.setHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(opener.openURL("https://example.org/privacy"));
    // The handler holds a reference to the local `opened`, so it must be removed from the
    // singleton before the test ends.
    opener.setHandler(nullptr);

    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
    ASSERT_EQ(urls.events.size(), 2u);
    EXPECT_EQ(urls.events[0].text("url"), "market://details?id=com.tavik.one");
    EXPECT_EQ(urls.events[1].text("url"), "https://example.org/privacy");
}
