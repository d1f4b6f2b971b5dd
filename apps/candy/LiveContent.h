#pragma once
// `candy --watch` (development builds): content saved while the game runs is applied to it. The engine's
// reloader does the generic part; this adds the game's: a saved shape file runs the level generator for its
// level, and a new template or scene brings the current level back at the same index.
namespace Candy {

// True when watching started; false (with the reason logged) where this build cannot watch.
bool StartLiveContent();

} // namespace Candy
