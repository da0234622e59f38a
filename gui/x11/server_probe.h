// Whether the X server a display name points at answers at all. XOpenDisplay waits for
// ever for a server that accepts the connection and then says nothing (a hung server, a
// port that only listens), and the host's open call would wait with it. So before Xlib
// connects we make a connection of our own, send the protocol's opening request and
// wait a bounded time for the first byte of any answer.
#pragma once

namespace qv::x11 {

// True only when a connection was made, or was still being made, and nothing came back
// within timeoutMs. A name we cannot read or a server we cannot reach is left to Xlib,
// which then fails at once by itself.
bool serverIsSilent(const char* displayName, int timeoutMs);

}  // namespace qv::x11
