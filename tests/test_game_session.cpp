/*
 * Exercises GameSession from both sides: hooks are added and questions asked through the game
 * wrapper, while the session fires events, sets the online state and lists the hooks. The number
 * fire returns is the count of hooks it ran, and the lambdas record order and text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pluginsdk/host/game_session.h"

TEST(GameSession, FiringRunsTheEventsHooksInHookingOrderWithItsText) {
    auto session = pluginsdk::GameSession::create();
    auto game = session->makeGameWrapper();
    std::vector<std::string> calls;
    game->HookEventPost("A", [&](std::string text) { calls.push_back("a1 " + text); });
    game->HookEventPost("B", [&](std::string text) { calls.push_back("b " + text); });
    game->HookEventPost("A", [&](std::string text) { calls.push_back("a2 " + text); });

    EXPECT_EQ(session->fire("A"), 2u);
    EXPECT_EQ(session->fire("B", "payload"), 1u);
    EXPECT_EQ(session->fire("C"), 0u);
    // An event fired without a text hands its own name to the hooks, hence "a1 A".
    EXPECT_EQ(calls, (std::vector<std::string>{"a1 A", "a2 A", "b payload"}));
    EXPECT_EQ(session->hookedEvents(), (std::vector<std::string>{"A", "B", "A"}));

    session->discardHooks();
    EXPECT_EQ(session->fire("A"), 0u);
    EXPECT_TRUE(session->hookedEvents().empty());
}

TEST(GameSession, AnswersWhetherTheGameIsOnlineAndShowsWhoAsked) {
    auto session = pluginsdk::GameSession::create();
    auto game = session->makeGameWrapper();
    std::vector<bool> answers;
    session->onOnlineAsked([&](bool answer) { answers.push_back(answer); });
    EXPECT_FALSE(game->IsInOnlineGame());
    session->setOnline(true);
    EXPECT_TRUE(game->IsInOnlineGame());
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(GameSession, AHookMayHookAnotherWhileTheEventRuns) {
    auto session = pluginsdk::GameSession::create();
    auto game = session->makeGameWrapper();
    int later = 0;
    game->HookEventPost(
        "A", [&](std::string) { game->HookEventPost("A", [&](std::string) { ++later; }); });
    EXPECT_EQ(session->fire("A"), 1u);
    EXPECT_EQ(later, 0);
    // A hook added while an event runs waits for the next fire. Now two run: the outer one, which
    // adds a third, and the one added during the first fire, so later becomes 1.
    EXPECT_EQ(session->fire("A"), 2u);
    EXPECT_EQ(later, 1);
}
