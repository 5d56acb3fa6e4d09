#pragma once

// Facts of the game itself, shared by plugins that react to it and by hosts that play it.
namespace GameFacts {

// The game's top-level window carries exactly this title (36 narrow characters).
inline constexpr const char* MainWindowTitle = "Rocket League (64-bit, DX11, Cooked)";

// Game functions a plugin may hook by name.
inline constexpr const char* KickoffCountdownBegins =
    "Function GameEvent_Soccar_TA.Countdown.BeginState";
inline constexpr const char* OnlineJoinStarts = "Function ProjectX.OnlineGameJoinGame_X.StartJoin";
inline constexpr const char* TeamBeginsPlay = "Function TAGame.Team_TA.PostBeginPlay";

}  // namespace GameFacts
