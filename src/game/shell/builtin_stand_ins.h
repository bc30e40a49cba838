// Built-ins the game code calls that the runner does not register yet, stood in when the link is made: each is
// added only when the table lacks it, so the runner's own takes over as soon as it exists.
#pragma once

// instance_exists(target): whether a with over the target (an instance id or an object) would visit an instance.
void StandInMissingBuiltins();
