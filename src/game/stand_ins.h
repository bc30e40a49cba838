// Stand-ins for what other work provides later, each answering as the real one does in the cases the game meets.
#pragma once

// The runner's audio_exists, registered only while the audio built-ins are not: whether the index names a sound of
// the data file. Called when the game code hands over its link, after the built-in groups are registered.
void StandIns_RegisterBuiltins();
