#pragma once

namespace gr {

class Session;

// The listing commands of a session: `parts` (the touchable parts of what is on screen, with
// the names `press` and `drag` take) and `routines` (every routine that is waiting, with its
// object, component and wait).
void add_listing_commands(Session& session);

}  // namespace gr
