#pragma once

namespace gr {

class Session;

// The session's `malfunction NAME` command and the dump's "malfunction" entry.
void add_malfunction_commands(Session& session);

}  // namespace gr
