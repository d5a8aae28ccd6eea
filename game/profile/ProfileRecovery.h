#pragma once
// Puts the profile keys of the settings store right before the profile reads them: a first run is
// seeded, and a store that lost keys or holds damaged values takes them from its backup first.

namespace stage {
class UserDefault;
}

// Seeds the first-run values when neither the store nor its backup holds any profile key.
// Otherwise every missing or damaged key (another kind, or a number outside its range) takes the
// backup's value when that one is sound; a missing key the backup cannot give gets its first-run
// value, a damaged one the zero of its kind. One log line tells what was done; the store is flushed
// when anything changed. Returns true when it seeded a first run.
bool recoverProfile(stage::UserDefault& store);

// Writes the first-run values of every seeded key, in their order, and flushes once.
void seedFirstRun(stage::UserDefault& store);
